#include "engine/listing.h"

#include "engine/run_report.h"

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
    std::string path(event.directory);
    path.append(event.name);
    listed_.push_back({{std::move(path), found.size, stat.device, stat.inode, stat.modified,
                        std::string(event.cacheLocation)},
                       cached
                           ? FileKind::None
                           : SelectingKind(options_, found, TailOf(event.directory, event.name))});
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
