#include "config/review_list.h"

#include <algorithm>
#include <compare>
#include <cstring>
#include <numeric>
#include <utility>

#include "engine/run_report.h"
#include "engine/text.h"
#include "engine/translate.h"

namespace sweepkin {

ReviewList::ReviewList(Listing listing) : listing_(std::move(listing)) {
    // The main pass's entries one row each, in the listing's order; then a row for each
    // cache location, in the order of their first entries.
    groups_.resize(listing_.Locations().size());
    rows_.reserve(listing_.Size() - std::min(listing_.Size(), groups_.size()));
    for (std::size_t at = 0; at < listing_.Size(); ++at) {
        const Listing::Entry& entry = listing_.At(at);
        checkedBytes_ = SaturatingAdd(checkedBytes_, entry.size);
        if (entry.location == 0) {
            rows_.push_back(static_cast<std::uint32_t>(at));
            continue;
        }
        Group& group = groups_[entry.location - 1];
        group.members.push_back(static_cast<std::uint32_t>(at));
        group.bytes = SaturatingAdd(group.bytes, entry.size);
        group.modified = std::max(group.modified, entry.modified);
    }
    for (std::size_t group = 0; group < groups_.size(); ++group)
        rows_.push_back(kGroupRow | static_cast<std::uint32_t>(group));
    checked_.assign(rows_.size(), 1);
    checkedCount_ = static_cast<std::int64_t>(listing_.Size());
}

std::string ReviewList::ShownPath(int row) const {
    const std::string_view path = RawPath(row);
    return ShownAsIs(row) ? std::string(path) : Escaped(path);
}

std::string_view ReviewList::RawPath(int row) const {
    const ListRow shown = Row(row);
    return shown.group == 0 ? Listing::PathOf(EntryOf(shown))
                            : std::string_view(listing_.Locations()[shown.group - 1]);
}

bool ReviewList::ShownAsIs(int row) const {
    const ListRow shown = Row(row);
    return shown.group == 0 ? EntryOf(shown).plain
                            : Escaped(listing_.Locations()[shown.group - 1]) ==
                                  listing_.Locations()[shown.group - 1];
}

FileKind ReviewList::Kind(int row) const {
    const ListRow shown = Row(row);
    return shown.group == 0 ? EntryOf(shown).kind : FileKind::None;
}

std::int64_t ReviewList::Bytes(int row) const {
    const ListRow shown = Row(row);
    return shown.group == 0 ? EntryOf(shown).size : groups_[shown.group - 1].bytes;
}

std::int64_t ReviewList::Modified(int row) const {
    const ListRow shown = Row(row);
    return shown.group == 0 ? EntryOf(shown).modified : groups_[shown.group - 1].modified;
}

int ReviewList::KindOrder(int row) const {
    const ListRow shown = Row(row);
    return shown.group == 0 ? static_cast<int>(EntryOf(shown).kind)
                            : static_cast<int>(FileKind::Installation) + 1;
}

std::int64_t ReviewList::Count(int row) const {
    const ListRow shown = Row(row);
    return shown.group == 0 ? 1
                            : static_cast<std::int64_t>(groups_[shown.group - 1].members.size());
}

std::string ReviewList::KindInWords(int row) const {
    // The recap's words for the kinds.
    if (Cached(row)) return std::string(Translated("ListingModel", "cached"));
    switch (Kind(row)) {
        case FileKind::Temporary:
            return std::string(Translated("Recap", "temporary"));
        case FileKind::Unneeded:
            return std::string(Translated("Recap", "unneeded"));
        case FileKind::Installation:
            return std::string(Translated("Recap", "installation"));
        case FileKind::None:
            break;
    }
    return {};
}

bool ReviewList::SetChecked(int row, bool checked) {
    char& mark = checked_[static_cast<std::size_t>(row)];
    if ((mark != 0) == checked) return false;
    mark = checked ? 1 : 0;
    const std::int64_t count = Count(row);
    const std::int64_t bytes = Bytes(row);
    checkedCount_ += checked ? count : -count;
    checkedBytes_ = checked ? SaturatingAdd(checkedBytes_, bytes) : checkedBytes_ - bytes;
    return true;
}

std::vector<PlannedEntry> ReviewList::CheckedEntries() const {
    std::vector<PlannedEntry> entries;
    entries.reserve(static_cast<std::size_t>(checkedCount_));
    for (std::size_t at = 0; at < rows_.size(); ++at) {
        if (checked_[at] == 0) continue;
        const ListRow row = Row(static_cast<int>(at));
        if (row.group == 0) {
            entries.push_back(listing_.Planned(row.entry));
            continue;
        }
        for (const std::uint32_t member : groups_[row.group - 1].members)
            entries.push_back(listing_.Planned(member));
    }
    return entries;
}

namespace {

// A row as it sorts: by the column's key, then by path; the row itself last.
struct SortKey {
    std::int64_t key;
    std::uint32_t rank;
    std::uint32_t row;
    auto operator<=>(const SortKey&) const = default;
};

// Eight bytes of a path from `depth` on, as a number that sorts as they do; a path
// that ends before them is padded with zeros, which no path holds.
std::uint64_t ChunkAt(const char* path, std::size_t length, std::size_t depth) {
    unsigned char bytes[8] = {};
    if (depth < length) std::memcpy(bytes, path + depth, std::min<std::size_t>(8, length - depth));
    std::uint64_t chunk = 0;
    for (const unsigned char byte : bytes) chunk = (chunk << 8) | byte;
    return chunk;
}

struct PathKey {
    std::uint64_t chunk;
    std::uint32_t row;
};

// Sorts keys whose paths agree before `depth` by eight bytes at a time: paths that
// share a long beginning (a listing's do) cost a few number sorts, not a million
// string comparisons each walking that beginning again.
void SortPaths(const ReviewList& list, std::vector<PathKey>::iterator first,
               std::vector<PathKey>::iterator last, std::size_t depth) {
    while (last - first > 1) {
        bool same = true;
        for (auto key = first; key != last; ++key) {
            const std::string_view path = list.RawPath(static_cast<int>(key->row));
            key->chunk = ChunkAt(path.data(), path.size(), depth);
            same = same && key->chunk == first->chunk;
        }
        if (!same)
            std::sort(first, last,
                      [](const PathKey& a, const PathKey& b) { return a.chunk < b.chunk; });
        // Each run of equal chunks goes on from the next eight bytes; the last run in
        // this loop, the others by recursion.
        auto run = first;
        for (auto next = first; next != last; run = next) {
            next = std::find_if(run, last,
                                [run](const PathKey& key) { return key.chunk != run->chunk; });
            if (next == last) break;
            if (next - run > 1 && (run->chunk & 0xff) != 0) SortPaths(list, run, next, depth + 8);
        }
        // Paths that ended within these bytes are equal.
        if ((run->chunk & 0xff) == 0) return;
        first = run;
        depth += 8;
    }
}

// Each row's place in the order of the paths, as raw bytes.
std::vector<std::uint32_t> PathRanks(const ReviewList& list) {
    std::vector<PathKey> keys(static_cast<std::size_t>(list.RowCount()));
    for (std::size_t row = 0; row < keys.size(); ++row)
        keys[row] = {0, static_cast<std::uint32_t>(row)};
    SortPaths(list, keys.begin(), keys.end(), 0);
    std::vector<std::uint32_t> ranks(keys.size());
    for (std::size_t at = 0; at < keys.size(); ++at)
        ranks[keys[at].row] = static_cast<std::uint32_t>(at);
    return ranks;
}

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

ReviewOrder::ReviewOrder(const ReviewList& list) : list_(list) {
    sorted_.resize(static_cast<std::size_t>(list.RowCount()));
    std::iota(sorted_.begin(), sorted_.end(), 0);
    Refilter();
}

std::int64_t ReviewOrder::HiddenChecked() const {
    std::int64_t shown = 0;
    for (const int row : shown_) shown += list_.Checked(row) ? list_.Count(row) : 0;
    return list_.CheckedCount() - shown;
}

bool ReviewOrder::SetFilter(std::string_view part, Finder finder) {
    if (part == part_) return false;
    part_ = part;
    finder_ = std::move(finder);
    partIsAscii_ = std::all_of(part.begin(), part.end(),
                               [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    asciiPart_.resize(part.size());
    std::transform(part.begin(), part.end(), asciiPart_.begin(), AsciiLower);
    Refilter();
    return true;
}

bool ReviewOrder::Shows(int row) const {
    if (part_.empty()) return true;
    // A shown path as it is, and a part of ASCII alone: compared byte by byte.
    if (partIsAscii_ && list_.ShownAsIs(row)) {
        const std::string_view path = list_.RawPath(row);
        return std::search(path.begin(), path.end(), asciiPart_.begin(), asciiPart_.end(),
                           [](char a, char b) { return AsciiLower(a) == b; }) != path.end();
    }
    return finder_ && finder_(list_.ShownPath(row), part_);
}

void ReviewOrder::Refilter() {
    shown_.clear();
    positionOf_.assign(sorted_.size(), -1);
    for (const int row : sorted_) {
        if (!Shows(row)) continue;
        positionOf_[static_cast<std::size_t>(row)] = static_cast<int>(shown_.size());
        shown_.push_back(row);
    }
}

void ReviewOrder::Sort(ReviewList::Column column, bool descending) {
    if (rank_.empty()) rank_ = PathRanks(list_);
    // Sorted as keys side by side, not through the rows: a million rows sort in a
    // fraction of a second that way.
    std::vector<SortKey> keys(sorted_.size());
    for (std::size_t row = 0; row < keys.size(); ++row) {
        const int at = static_cast<int>(row);
        const std::int64_t key = column == ReviewList::SizeColumn       ? list_.Bytes(at)
                                 : column == ReviewList::ModifiedColumn ? list_.Modified(at)
                                 : column == ReviewList::KindColumn     ? list_.KindOrder(at)
                                                                        : 0;
        keys[row] = {key, rank_[row], static_cast<std::uint32_t>(row)};
    }
    std::sort(keys.begin(), keys.end());
    for (std::size_t at = 0; at < keys.size(); ++at) sorted_[at] = static_cast<int>(keys[at].row);
    if (descending) std::reverse(sorted_.begin(), sorted_.end());
    Refilter();
}

}  // namespace sweepkin
