#include "engine/listing.h"

#include <algorithm>

#include "engine/run_report.h"
#include "engine/text.h"

namespace sweepkin {

OptionValues ValuesOf(const CleanOptions& options) {
    return {.drive = options.Drive(),
            .temporary = options.Temporary(),
            .unneeded = options.Unneeded(),
            .installation = options.Installation(),
            .cleanDefault = options.CleanDefault(),
            .aggressiveness = options.Aggressiveness(),
            .report = options.Report(),
            .serverMode = options.ServerMode(),
            .toTrash = options.ToTrash(),
            .keep = options.KeepPatterns(),
            .trashDays = options.TrashDays(),
            .cacheDays = options.CacheDays()};
}

namespace {

constexpr std::size_t kArenaBlock = std::size_t{1} << 20;

// Whether Escaped() gives the path back as it is, told quickly for printable ASCII.
bool IsPlain(std::string_view path) {
    for (const char c : path)
        if (c < 0x20 || c > 0x7e || c == '\\') return Escaped(path) == path;
    return true;
}

}  // namespace

const char* Listing::Keep(std::string_view path) {
    if (path.size() > blockFree_) {
        const std::size_t size = std::max(kArenaBlock, path.size());
        blocks_.push_back(std::make_unique<char[]>(size));
        blockEnd_ = blocks_.back().get();
        blockFree_ = size;
    }
    char* const kept = blockEnd_;
    std::copy(path.begin(), path.end(), kept);
    blockEnd_ += path.size();
    blockFree_ -= path.size();
    return kept;
}

void Listing::Add(const PlannedEntry& entry, FileKind kind) {
    std::uint32_t location = 0;
    if (!entry.cacheLocation.empty()) {
        // Few locations, each met in a row: the last is the likely one.
        auto found = std::find(locations_.rbegin(), locations_.rend(), entry.cacheLocation);
        if (found == locations_.rend()) {
            locations_.push_back(entry.cacheLocation);
            found = locations_.rbegin();
        }
        location = static_cast<std::uint32_t>(locations_.rend() - found);
    }
    entries_.push_back({Keep(entry.path), static_cast<std::uint32_t>(entry.path.size()), location,
                        entry.size, entry.modified, entry.device, entry.inode, kind,
                        IsPlain(entry.path)});
}

PlannedEntry Listing::Planned(std::size_t at) const {
    const Entry& entry = entries_[at];
    return {std::string(PathOf(entry)),
            entry.size,
            entry.device,
            entry.inode,
            entry.modified,
            entry.location == 0 ? std::string() : locations_[entry.location - 1]};
}

ListingCollector::ListingCollector(const CleanOptions& options, RunObserver& display)
    : options_(options), display_(display), mainPass_(!options.CleanDefault()) {}

void ListingCollector::DefaultLocationsDone() {
    mainPass_ = true;
    display_.DefaultLocationsDone();
}

void ListingCollector::Entry(const EntryEvent& event) {
    display_.Entry(event);
    // Of the default locations, the cached files alone (they may also come after the
    // main pass, from the folders it found tagged as caches).
    const bool cached = !event.cacheLocation.empty();
    if ((!mainPass_ && !cached) || event.status != EntryStatus::Listed || event.stat == nullptr ||
        event.name.empty())
        return;
    const EntryStat& stat = *event.stat;
    const bool isDirectory = stat.type == EntryType::Directory;
    FoundEntry found;
    found.size = isDirectory ? 0 : stat.size;
    found.name = event.name;
    found.stat = stat;
    scratch_.path.assign(event.directory).append(event.name);
    scratch_.size = found.size;
    scratch_.device = stat.device;
    scratch_.inode = stat.inode;
    scratch_.modified = stat.modified;
    scratch_.cacheLocation.assign(event.cacheLocation);
    listed_.Add(scratch_,
                cached ? FileKind::None
                       : SelectingKind(options_, found, TailOf(event.directory, event.name)));
}

EntriesPlan::EntriesPlan(std::vector<PlannedEntry> entries) : entries_(std::move(entries)) {
    for (const PlannedEntry& entry : entries_) kbytes_ = SaturatingAdd(kbytes_, entry.size >> 10);
}

bool EntriesPlan::Next(PlannedEntry& entry) {
    if (next_ == entries_.size()) return false;
    entry = std::move(entries_[next_++]);
    return true;
}

}  // namespace sweepkin
