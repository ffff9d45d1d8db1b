#include "pages/listing_model.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <algorithm>
#include <compare>
#include <cstring>
#include <numeric>

#include "engine/human_size.h"
#include "engine/text.h"
#include "engine/translate.h"
#include "flow/qt_platform.h"

namespace sweepkin {

QString KindInWords(FileKind kind) {
    // The recap's words for the kinds, already in the user's language.
    switch (kind) {
        case FileKind::Temporary:
            return ToQString(Translated("Recap", "temporary"));
        case FileKind::Unneeded:
            return ToQString(Translated("Recap", "unneeded"));
        case FileKind::Installation:
            return ToQString(Translated("Recap", "installation"));
        case FileKind::None:
            break;
    }
    return {};
}

ListingModel::ListingModel(Listing listing, QObject* parent)
    : QAbstractTableModel(parent), listing_(std::move(listing)) {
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

int ListingModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ListingModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QString ListingModel::ShownPath(int row) const {
    const std::string_view path = RawPath(row);
    return ToQString(ShownAsIs(row) ? std::string(path) : Escaped(path));
}

std::string_view ListingModel::RawPath(int row) const {
    const ListRow shown = Row(row);
    return shown.group == 0 ? Listing::PathOf(EntryOf(shown))
                            : std::string_view(listing_.Locations()[shown.group - 1]);
}

bool ListingModel::ShownAsIs(int row) const {
    const ListRow shown = Row(row);
    return shown.group == 0 ? EntryOf(shown).plain
                            : Escaped(listing_.Locations()[shown.group - 1]) ==
                                  listing_.Locations()[shown.group - 1];
}

std::int64_t ListingModel::Bytes(int row) const {
    const ListRow shown = Row(row);
    return shown.group == 0 ? EntryOf(shown).size : groups_[shown.group - 1].bytes;
}

std::int64_t ListingModel::Modified(int row) const {
    const ListRow shown = Row(row);
    return shown.group == 0 ? EntryOf(shown).modified : groups_[shown.group - 1].modified;
}

int ListingModel::KindOrder(int row) const {
    const ListRow shown = Row(row);
    return shown.group == 0 ? static_cast<int>(EntryOf(shown).kind)
                            : static_cast<int>(FileKind::Installation) + 1;
}

std::int64_t ListingModel::Count(int row) const {
    const ListRow shown = Row(row);
    return shown.group == 0 ? 1
                            : static_cast<std::int64_t>(groups_[shown.group - 1].members.size());
}

QVariant ListingModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const int row = index.row();
    const bool cached = Row(row).group != 0;
    if (role == Qt::CheckStateRole && index.column() == PathColumn)
        return Checked(row) ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::TextAlignmentRole && index.column() == SizeColumn)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::ToolTipRole && cached && index.column() == PathColumn) {
        if (Count(row) == 1)
            return QCoreApplication::translate("ListingModel",
                                               "%1: 1 cached file; each cache entry goes whole")
                .arg(ShownPath(row));
        return QCoreApplication::translate("ListingModel",
                                           "%1: %2 cached files; each cache entry goes whole")
            .arg(ShownPath(row))
            .arg(Count(row));
    }
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
    switch (index.column()) {
        case PathColumn:
            return ShownPath(row);
        case SizeColumn:
            return ToQString(HumanSize(Bytes(row)));
        case ModifiedColumn:
            return QLocale().toString(QDateTime::fromSecsSinceEpoch(Modified(row)),
                                      QLocale::ShortFormat);
        case KindColumn:
            return cached ? QCoreApplication::translate("ListingModel", "cached")
                          : KindInWords(EntryOf(Row(row)).kind);
        default:
            return {};
    }
}

bool ListingModel::Check(std::size_t row, bool checked) {
    if ((checked_[row] != 0) == checked) return false;
    checked_[row] = checked ? 1 : 0;
    const std::int64_t count = Count(static_cast<int>(row));
    const std::int64_t bytes = Bytes(static_cast<int>(row));
    checkedCount_ += checked ? count : -count;
    checkedBytes_ = checked ? SaturatingAdd(checkedBytes_, bytes) : checkedBytes_ - bytes;
    return true;
}

bool ListingModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.column() != PathColumn || role != Qt::CheckStateRole)
        return false;
    if (Check(static_cast<std::size_t>(index.row()),
              value.value<Qt::CheckState>() == Qt::Checked)) {
        emit dataChanged(index, index, {Qt::CheckStateRole});
        emit CheckedChanged();
    }
    return true;
}

void ListingModel::SetChecked(const std::vector<int>& rows, bool checked) {
    int first = rowCount(), last = -1;
    for (int row : rows) {
        if (!Check(static_cast<std::size_t>(row), checked)) continue;
        first = std::min(first, row);
        last = std::max(last, row);
    }
    if (last < 0) return;
    emit dataChanged(index(first, PathColumn), index(last, PathColumn), {Qt::CheckStateRole});
    emit CheckedChanged();
}

std::vector<PlannedEntry> ListingModel::CheckedEntries() const {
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

Qt::ItemFlags ListingModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == PathColumn) flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant ListingModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
        case PathColumn:
            return QCoreApplication::translate("ListingModel", "Path");
        case SizeColumn:
            return QCoreApplication::translate("ListingModel", "Size");
        case ModifiedColumn:
            return QCoreApplication::translate("ListingModel", "Modified");
        case KindColumn:
            return QCoreApplication::translate("ListingModel", "Kind");
        default:
            return {};
    }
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
void SortPaths(const ListingModel& listing, std::vector<PathKey>::iterator first,
               std::vector<PathKey>::iterator last, std::size_t depth) {
    while (last - first > 1) {
        bool same = true;
        for (auto key = first; key != last; ++key) {
            const std::string_view path = listing.RawPath(static_cast<int>(key->row));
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
            if (next - run > 1 && (run->chunk & 0xff) != 0)
                SortPaths(listing, run, next, depth + 8);
        }
        // Paths that ended within these bytes are equal.
        if ((run->chunk & 0xff) == 0) return;
        first = run;
        depth += 8;
    }
}

// Each row's place in the order of the paths, as raw bytes.
std::vector<std::uint32_t> PathRanks(const ListingModel& listing) {
    std::vector<PathKey> keys(static_cast<std::size_t>(listing.rowCount()));
    for (std::size_t row = 0; row < keys.size(); ++row)
        keys[row] = {0, static_cast<std::uint32_t>(row)};
    SortPaths(listing, keys.begin(), keys.end(), 0);
    std::vector<std::uint32_t> ranks(keys.size());
    for (std::size_t at = 0; at < keys.size(); ++at)
        ranks[keys[at].row] = static_cast<std::uint32_t>(at);
    return ranks;
}

}  // namespace

ListingView::ListingView(ListingModel& listing, QObject* parent)
    : QAbstractProxyModel(parent), listing_(listing) {
    setSourceModel(&listing);
    sorted_.resize(static_cast<std::size_t>(listing.rowCount()));
    std::iota(sorted_.begin(), sorted_.end(), 0);
    Refilter();
    // A check changes no row's place: the rows shown are told to draw again.
    connect(&listing, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
                if (!shown_.empty())
                    emit dataChanged(index(0, ListingModel::PathColumn),
                                     index(rowCount() - 1, ListingModel::PathColumn), roles);
            });
}

QModelIndex ListingView::index(int row, int column, const QModelIndex& parent) const {
    if (parent.isValid() || row < 0 || row >= rowCount() || column < 0 ||
        column >= ListingModel::ColumnCount)
        return {};
    return createIndex(row, column);
}

QModelIndex ListingView::parent(const QModelIndex& /*child*/) const {
    return {};
}

int ListingView::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

int ListingView::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ListingModel::ColumnCount;
}

QModelIndex ListingView::mapToSource(const QModelIndex& proxyIndex) const {
    if (!proxyIndex.isValid() || proxyIndex.row() >= rowCount()) return {};
    return listing_.index(shown_[static_cast<std::size_t>(proxyIndex.row())], proxyIndex.column());
}

QModelIndex ListingView::mapFromSource(const QModelIndex& sourceIndex) const {
    if (!sourceIndex.isValid()) return {};
    const int at = positionOf_[static_cast<std::size_t>(sourceIndex.row())];
    return at < 0 ? QModelIndex() : createIndex(at, sourceIndex.column());
}

std::int64_t ListingView::HiddenChecked() const {
    std::int64_t shown = 0;
    for (int row : shown_) shown += listing_.Checked(row) ? listing_.Count(row) : 0;
    return listing_.CheckedCount() - shown;
}

void ListingView::SetFilter(const QString& part) {
    if (part == part_) return;
    part_ = part;
    partIsAscii_ =
        std::all_of(part.begin(), part.end(), [](QChar c) { return c.unicode() < 0x80; });
    asciiPart_ = part.toLower().toStdString();
    // Rows come and go: the view starts afresh.
    beginResetModel();
    Refilter();
    endResetModel();
}

bool ListingView::Shows(int row) const {
    if (part_.isEmpty()) return true;
    // A shown path as it is, and a part of ASCII alone: compared byte by byte.
    if (partIsAscii_ && listing_.ShownAsIs(row)) {
        const std::string_view path = listing_.RawPath(row);
        return std::search(
                   path.begin(), path.end(), asciiPart_.begin(), asciiPart_.end(),
                   [](char a, char b) {
                       return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
                   }) != path.end();
    }
    return listing_.ShownPath(row).contains(part_, Qt::CaseInsensitive);
}

void ListingView::Refilter() {
    shown_.clear();
    positionOf_.assign(sorted_.size(), -1);
    for (const int row : sorted_) {
        if (!Shows(row)) continue;
        positionOf_[static_cast<std::size_t>(row)] = static_cast<int>(shown_.size());
        shown_.push_back(row);
    }
}

void ListingView::sort(int column, Qt::SortOrder order) {
    if (column < 0 || column >= ListingModel::ColumnCount) return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList sources;
    sources.reserve(before.size());
    for (const QModelIndex& index : before) sources.push_back(mapToSource(index));

    if (rank_.empty()) rank_ = PathRanks(listing_);
    // Sorted as keys side by side, not through the rows: a million rows sort in a
    // fraction of a second that way.
    std::vector<SortKey> keys(sorted_.size());
    for (std::size_t row = 0; row < keys.size(); ++row) {
        const int at = static_cast<int>(row);
        const std::int64_t key = column == ListingModel::SizeColumn       ? listing_.Bytes(at)
                                 : column == ListingModel::ModifiedColumn ? listing_.Modified(at)
                                 : column == ListingModel::KindColumn     ? listing_.KindOrder(at)
                                                                          : 0;
        keys[row] = {key, rank_[row], static_cast<std::uint32_t>(row)};
    }
    std::sort(keys.begin(), keys.end());
    for (std::size_t at = 0; at < keys.size(); ++at) sorted_[at] = static_cast<int>(keys[at].row);
    if (order == Qt::DescendingOrder) std::reverse(sorted_.begin(), sorted_.end());
    Refilter();

    QModelIndexList after;
    after.reserve(sources.size());
    for (const QModelIndex& source : sources) after.push_back(mapFromSource(source));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

}  // namespace sweepkin
