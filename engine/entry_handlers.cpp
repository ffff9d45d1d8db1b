#include "engine/entry_handlers.h"

#include <algorithm>
#include <climits>
#include <limits>
#include <thread>

#include "engine/text.h"

namespace sweepkin {
namespace {

// The observer hears from the run at least this often, whatever the percentage does.
constexpr auto kReportInterval = std::chrono::milliseconds(100);
constexpr std::uint32_t kEntriesPerClockCheck = 64;

bool NeverTouched(const FoundEntry& entry) {
    return entry.stat.type == EntryType::Special || entry.stat.mountPoint;
}

// Failures that are the rules at work, not something the user should hear of: the
// entry is already gone, or a folder still holds entries (it is emptied, and goes
// if it can, later in the walk).
bool Expected(std::error_code error, bool isDirectory) {
    return error == std::errc::no_such_file_or_directory ||
           (isDirectory && error == std::errc::directory_not_empty);
}

// Counts a cached file the run listed, removed or moved, and its location once.
void CountCached(RunReport& report, std::string_view location, std::int64_t bytes) {
    if (location.empty()) return;
    CachedFiles& cached = report.cached;
    cached.entries += 1;
    cached.bytes = SaturatingAdd(cached.bytes, bytes);
    if (std::find(cached.locations.rbegin(), cached.locations.rend(), location) ==
        cached.locations.rend())
        cached.locations.emplace_back(location);
}

// Moves the entry into the run's trash as it is, protection and all, so that it comes
// back unchanged; `bytes` is what it holds.
void Trash(RunContext& context, DirHandle dir, std::string_view directory, std::string_view name,
           const EntryStat& stat, std::int64_t bytes, std::string_view cacheLocation) {
    std::string trashedAs;
    if (const std::error_code error = context.trash->Move(dir, directory, name, stat, trashedAs)) {
        if (!Expected(error, false))
            NoteFailure(context, FailureKind::Remove, std::string(directory).append(name), error,
                        &stat);
        return;
    }
    RunReport& report = context.report;
    context.log.Write(LogStatus::Trashed, directory, name, bytes);
    context.observer.Entry(
        {EntryStatus::Trashed, directory, name, &stat, {}, trashedAs, cacheLocation});
    report.counts.cleanedFiles += 1;
    report.trash.entries += 1;
    report.counts.bytesFreed = SaturatingAdd(report.counts.bytesFreed, bytes);
    CountCached(report, cacheLocation, bytes);
}

// A run to the trash moves a folder only when it is empty, as a removal would take it
// only then. The walk enters a folder that stays, as it enters one not removed.
void MoveToTrash(RunContext& context, std::string_view directory, const FoundEntry& entry,
                 std::string_view cacheLocation) {
    const bool isDirectory = (entry.attributes & kAttrDirectory) != 0;
    if (isDirectory && !IsEmptyFolder(context.fs, entry.directory, entry.name.data())) return;
    Trash(context, entry.directory, directory, entry.name, entry.stat, entry.size, cacheLocation);
}

// The attribute bits a level clears before removal: level 1 read-only and system,
// level 2 system alone, level 3 every one.
std::uint32_t LiftedAt(int level) {
    switch (level) {
        case 1:
            return kAttrReadOnly | kAttrSystem;
        case 2:
            return kAttrSystem;
        default:
            return ~std::uint32_t{0};
    }
}

// Removes the entry as systemd's unlinkat_harder() does: the bits of `lift` it holds
// that the system clears for a removal (Windows; none on POSIX, where a name goes
// whatever the entry's mode) are cleared first so that they do not stop the removal,
// and given back when the removal fails. A read-only file goes only where `lift`
// holds read-only. A folder that stays because it still holds entries gets back its
// read-only bit, which guards what is in it (the walk goes in next and removes what
// that lets go); its other bits stay cleared, as they would on any folder that stays.
//
// The mode belongs to the inode: a file with a second name is removed as it is
// (removing a name needs no write permission on the file), so that the other name,
// perhaps outside the drive, never turns writable.
std::error_code RemoveUnprotected(FileSystem& fs, const FoundEntry& entry, std::uint32_t lift) {
    const char* name = entry.name.data();
    const bool isDirectory = (entry.attributes & kAttrDirectory) != 0;
    const std::uint32_t held =
        (entry.stat.readOnly ? kAttrReadOnly : 0) | entry.stat.otherAttributes;
    const std::uint32_t lifted = held & lift & fs.AttributesClearedForRemoval();
    const bool unprotected = lifted != 0 && (isDirectory || entry.stat.links == 1) &&
                             !fs.SetAttributes(entry.directory, name, entry.stat, held & ~lifted);
    const std::error_code error =
        isDirectory
            ? fs.RemoveDirectory(entry.directory, name)
            : fs.RemoveFile(entry.directory, name, entry.stat,
                            (lift & kAttrReadOnly) != 0 ? IfReadOnly::Remove : IfReadOnly::Refuse);
    if (error && unprotected) {
        const bool stays = isDirectory && error == std::errc::directory_not_empty;
        fs.SetAttributes(entry.directory, name, entry.stat,
                         stays ? (held & ~lifted) | (held & kAttrReadOnly) : held);
    }
    return error;
}

// Where an entry is handled: the main pass (or a plan) logs every entry it removes;
// a default location removes emptied folders quietly, and a trash folder removes its
// entries even in a run to the trash (that is how the trash is emptied).
enum class Pass { Main, TemporaryFolder, TrashFolder, Cache };

// A listing run lists; the others unprotect as far as the level allows, try to
// remove, and log only what went. Levels 1 and 3 lift read-only, level 2 keeps
// read-only files; the hidden, system and archive bits count only where the system
// keeps them (Windows), and on POSIX read-only is the owner's write bit.
void Dispose(RunContext& context, std::string_view directory, const FoundEntry& entry, Pass pass,
             std::string_view cacheLocation = {}) {
    RunReport& report = context.report;
    if (context.log.Is(entry.stat) || context.observer.Keeps(entry.stat)) return;
    const FileId id{entry.stat.device, entry.stat.inode};
    if (context.said.contains(id)) return;
    // The main pass remembers only where the tagged caches come after it.
    const auto remember = [&] {
        if (pass != Pass::Main || context.findCacheTags) context.said.insert(id);
    };
    // An entry the run's report cannot hold is not acted on: the report never misses
    // what the run did.
    if (!context.observer.CanRecord(directory, entry.name)) {
        report.leftAlone.unrecorded += 1;
        return;
    }
    const int level = context.options.Aggressiveness();
    const bool inUse = context.inUse != nullptr && context.inUse->Holds(entry.stat);
    if (level <= 0) {
        context.log.Write(LogStatus::Error, directory, entry.name, entry.size);
        ListingCounts& listing = report.listing;
        listing.entries += 1;
        listing.bytes = SaturatingAdd(listing.bytes, entry.size);
        if (entry.stat.readOnly) listing.readOnly += 1;
        if (inUse) listing.inUse += 1;
        remember();
        CountCached(report, cacheLocation, entry.size);
        context.observer.Entry({EntryStatus::Listed,
                                directory,
                                entry.name,
                                &entry.stat,
                                inUse ? make_error_code(Refusal::InUse) : std::error_code{},
                                {},
                                cacheLocation});
        return;
    }

    const bool isDirectory = (entry.attributes & kAttrDirectory) != 0;
    const std::uint32_t lift = LiftedAt(level);
    if (entry.stat.readOnly && !isDirectory && (lift & kAttrReadOnly) == 0) return;
    // As a removal the system refuses: the program would lose what it goes on writing.
    if (inUse) {
        remember();
        NoteFailure(context, FailureKind::Remove, std::string(directory).append(entry.name),
                    Refusal::InUse, &entry.stat);
        return;
    }
    if (context.trash != nullptr && pass != Pass::TrashFolder) {
        MoveToTrash(context, directory, entry, cacheLocation);
        return;
    }
    if (const std::error_code error = RemoveUnprotected(context.fs, entry, lift)) {
        if (!Expected(error, isDirectory)) {
            remember();
            NoteFailure(context, FailureKind::Remove, std::string(directory).append(entry.name),
                        error, &entry.stat);
        }
        return;
    }
    // The default locations' emptied folders go quietly: only their files are logged.
    if (pass != Pass::Main && isDirectory) return;
    context.log.Write(LogStatus::Deleted, directory, entry.name, entry.size);
    context.observer.Entry(
        {EntryStatus::Removed, directory, entry.name, &entry.stat, {}, {}, cacheLocation});
    report.counts.cleanedFiles += 1;
    report.counts.bytesFreed = SaturatingAdd(report.counts.bytesFreed, entry.size);
    CountCached(report, cacheLocation, entry.size);
}

// `joined`: where the path is put together, one for each thread that asks.
bool IsKept(const RunContext& context, std::string_view directory, std::string_view name,
            const EntryStat& stat, std::string& joined) {
    if (stat.type == EntryType::Directory) {
        if (context.trash != nullptr && context.trash->Is(stat)) return true;
        for (const EntryStat& folder : context.trashFolders)
            if (SameFile(stat, folder)) return true;
    }
    return !context.keep.Empty() && context.keep.Matches(directory, name, joined);
}

// The installed system's own entries, counted as kept as they are passed over (the
// run's own log, written in such a folder, aside): one of its folders, not entered,
// or an entry in one (a run on such a folder), ...
bool InSystemFolder(RunContext& context, std::string_view directory, const FoundEntry& entry) {
    if (context.system == nullptr ||
        !context.system->InSystemFolder(directory, entry.name, entry.stat))
        return false;
    if (!context.log.Is(entry.stat)) context.report.leftAlone.systemEntries += 1;
    return true;
}

// ... or a path its package manager records, asked only of an entry the run would
// otherwise take.
bool IsRecorded(RunContext& context, std::string_view directory, const FoundEntry& entry) {
    if (context.system == nullptr || !context.system->Recorded(directory, entry.name)) return false;
    context.report.leftAlone.systemEntries += 1;
    return true;
}

// ... or what a tool in the user's home records as its own, asked of an entry the run
// would otherwise take.
bool IsToolsOwn(RunContext& context, std::string_view directory, const FoundEntry& entry,
                Reached reached) {
    if (context.tools == nullptr) return false;
    // The empty-file rule does not reach into applications' state folders; the other
    // rules still do.
    const bool onlyAsEmpty = entry.size == 0 && entry.stat.type == EntryType::File &&
                             SelectingKind(context.options, entry, TailOf(directory, entry.name),
                                           EmptyFileRule::SetAside) == FileKind::None;
    const ToolRecord record = context.tools->Keeps(directory, entry, onlyAsEmpty, reached);
    auto& counts = context.report.leftAlone.toolEntries;
    switch (record) {
        case ToolRecord::None:
            return false;
        case ToolRecord::VersionControl:
            counts.versionControl += 1;
            break;
        case ToolRecord::PackageManager:
            counts.packageManagers += 1;
            break;
        case ToolRecord::Database:
            counts.databases += 1;
            break;
        case ToolRecord::ApplicationState:
            counts.applicationState += 1;
            break;
        case ToolRecord::Undecided:
            counts.undecided += 1;
            break;
    }
    return true;
}

}  // namespace

void NoteFailure(RunContext& context, FailureKind kind, std::string path, std::error_code cause,
                 const EntryStat* stat) {
    context.observer.Entry({EntryStatus::Failed, path, {}, stat, cause, {}});
    context.report.failures.Add(kind, std::move(path), cause);
}

RunHandler::RunHandler(RunContext& context)
    : context_(context), lastReport_(std::chrono::steady_clock::now()) {}

void RunHandler::Failed(std::string_view path, WalkFailure what, std::error_code cause) {
    if (what == WalkFailure::Examine) {
        NoteFailure(context_, FailureKind::Examine, std::string(path), cause, nullptr);
        return;
    }
    NoteFailure(context_, FailureKind::Enter, std::string(path), cause, nullptr);
    if (cause == std::errc::filename_too_long || cause == std::errc::too_many_files_open ||
        cause == std::errc::too_many_files_open_in_system || cause == std::errc::not_enough_memory)
        context_.report.failures.unreachable = true;
}

// The rules that pass a folder over whole (both handlers') look at its path and
// identity alone, and these stay fixed during a walk: the read-ahead may apply them.
bool RunHandler::MayReadAhead(std::string_view directory, std::string_view name,
                              const EntryStat& stat) const {
    return !IsKept(context_, directory, name, stat, aheadJoined_) &&
           (context_.system == nullptr || !context_.system->InSystemFolder(directory, name, stat));
}

WalkAnswer RunHandler::UnlessCancelled(WalkAnswer answer) const {
    return context_.cancel.Requested() ? WalkAnswer::Stop : answer;
}

void RunHandler::ReportProgress(std::string_view directory) {
    // What the log holds survives a kill: at most the lines since the last report
    // are lost.
    context_.log.Flush();
    context_.observer.Progress(percent_, directory);
    lastReport_ = std::chrono::steady_clock::now();
    sinceClockCheck_ = 0;
}

void RunHandler::ReportWhenDue(std::string_view directory) {
    if (++sinceClockCheck_ < kEntriesPerClockCheck) return;
    sinceClockCheck_ = 0;
    if (std::chrono::steady_clock::now() - lastReport_ >= kReportInterval)
        ReportProgress(directory);
}

// How far the main pass has come, as a percentage of the base.
int PercentOf(const RunCounts& counts) {
    // Past INT_MAX percent the bar is long full; the product would overflow first.
    if (counts.usedKBytes <= 0) return 0;
    return counts.kBytesProcessed > std::numeric_limits<std::int64_t>::max() / 100
               ? INT_MAX
               : static_cast<int>(std::min<std::int64_t>(
                     counts.kBytesProcessed * 100 / counts.usedKBytes, INT_MAX));
}

void RunHandler::ContinueProgress() {
    percent_ = PercentOf(context_.report.counts);
}

void RunHandler::CountAndReport(std::string_view directory, std::int64_t size) {
    RunCounts& counts = context_.report.counts;
    // Held at the ceiling of the byte counts (KBytes Freed, the listing's KBytes), so
    // that figures of the same files never disagree.
    counts.kBytesProcessed = std::min(SaturatingAdd(counts.kBytesProcessed, size >> 10),
                                      std::numeric_limits<std::int64_t>::max() >> 10);
    const int percent = PercentOf(counts);
    counts.processedFiles += 1;

    if (percent != percent_) {
        percent_ = percent;
        ReportProgress(directory);
    } else if (context_.options.ServerMode()) {
        // Server mode gives way to the other programs at every entry.
        ReportProgress(directory);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } else {
        ReportWhenDue(directory);
    }
}

WalkAnswer CleanFoundEntry::operator()(std::string_view directory, const FoundEntry& entry) {
    CountAndReport(directory, entry.size);
    if (context_.tools != nullptr) context_.tools->Note(directory, entry);
    if (context_.findCacheTags && entry.stat.type == EntryType::File && entry.name == kCacheTagName)
        NoteCacheTag(directory, entry);
    // Kept entries, the system's folders and the trash a run moves into are passed over
    // whole; a recorded entry is walked, never taken.
    const bool isDirectory = entry.stat.type == EntryType::Directory;
    if (IsKept(context_, directory, entry.name, entry.stat, joined_) ||
        InSystemFolder(context_, directory, entry))
        return UnlessCancelled(isDirectory ? WalkAnswer::SkipFolder : WalkAnswer::GoOn);
    if (IsSelected(context_.options, entry, TailOf(directory, entry.name)) &&
        !IsRecorded(context_, directory, entry) &&
        !IsToolsOwn(context_, directory, entry, Reached::ByWalk))
        Dispose(context_, directory, entry, Pass::Main);
    return UnlessCancelled();
}

// Its folder is judged once the main pass is over: what the tag says, and whose it is,
// is read then.
void CleanFoundEntry::NoteCacheTag(std::string_view directory, const FoundEntry& entry) {
    EntryStat folder;
    if (!context_.fs.Stat(entry.directory, ".", folder))
        context_.taggedFolders.push_back({std::string(directory), folder});
}

ApplyPlannedEntry::ApplyPlannedEntry(RunContext& context, DirHandle root, std::string rootPath,
                                     const EntryStat& rootStat)
    : RunHandler(context), root_(root), rootPath_(std::move(rootPath)), rootStat_(rootStat) {
    percent_ = 0;
}

void NotePlanSkip(RunContext& context, std::string_view path, std::error_code cause,
                  const EntryStat* stat) {
    RunReport& report = context.report;
    if (cause == std::errc::no_such_file_or_directory)
        report.plan.gone += 1;
    else if (cause == Refusal::Kept)
        report.plan.kept += 1;
    else if (cause == Refusal::NotSelected)
        report.plan.notSelected += 1;
    else if (cause == Refusal::System)
        report.leftAlone.systemEntries += 1;
    else
        report.plan.changed += 1;
    context.observer.Entry({EntryStatus::Skipped, path, {}, stat, cause, {}});
}

void ApplyPlannedEntry::Skip(const PlannedEntry& planned, std::error_code cause,
                             const EntryStat* stat) {
    NotePlanSkip(context_, planned.path, cause, stat);
}

WalkAnswer ApplyPlannedEntry::operator()(const PlannedEntry& planned) {
    // The path splits into a folder beneath the root and a name, with nothing in it
    // that could climb: the plan is outside input.
    const std::string_view path(planned.path);
    if (!path.starts_with(rootPath_)) {
        Skip(planned, Refusal::OutsideDrive, nullptr);
        return UnlessCancelled();
    }
    const std::string_view relative = path.substr(rootPath_.size());
    const std::size_t slash = relative.rfind(kPathSeparator);
    const std::string_view folder =
        slash == std::string_view::npos ? std::string_view{} : relative.substr(0, slash + 1);
    name_.assign(slash == std::string_view::npos ? relative : relative.substr(slash + 1));
    directory_.assign(rootPath_).append(folder);
    CountAndReport(directory_, planned.size);
    bool climbs =
        name_.empty() || name_ == "." || name_ == ".." || relative.front() == kPathSeparator;
    for (std::size_t at = 0; at < folder.size() && !climbs;) {
        const std::size_t end = folder.find(kPathSeparator, at);
        const std::string_view part = folder.substr(at, end - at);
        climbs = part.empty() || part == "." || part == "..";
        at = end + 1;
    }
    if (climbs) {
        Skip(planned, Refusal::OutsideDrive, nullptr);
        return UnlessCancelled();
    }

    // Nothing beneath a kept folder is looked at, even where the plan names it.
    if (!context_.keep.Empty() && !context_.keep.CoveringPattern(directory_).empty()) {
        Skip(planned, Refusal::Kept, nullptr);
        return UnlessCancelled();
    }
    // Nor is anything of the installed system.
    if (context_.system != nullptr && (context_.system->InSystemFolder(directory_, name_) ||
                                       context_.system->Recorded(directory_, name_))) {
        Skip(planned, Refusal::System, nullptr);
        return UnlessCancelled();
    }
    DirHandle dir;
    if (const std::error_code error =
            context_.fs.OpenBeneath(root_, std::string(folder).c_str(), dir)) {
        Skip(planned, error, nullptr);
        return UnlessCancelled();
    }
    const OpenDir closer(context_.fs, dir);
    entry_.stat = EntryStat{};
    if (const std::error_code error = context_.fs.Stat(dir, name_.c_str(), entry_.stat)) {
        Skip(planned, error, nullptr);
        return UnlessCancelled();
    }
    const EntryStat& now = entry_.stat;
    const bool isDirectory = now.type == EntryType::Directory;
    if (now.device != planned.device || now.inode != planned.inode ||
        now.modified != planned.modified || (isDirectory ? 0 : now.size) != planned.size ||
        !SameMount(now, rootStat_) || now.mountPoint) {
        Skip(planned, Refusal::Changed, &now);
        return UnlessCancelled();
    }
    entry_.name = name_;
    entry_.size = isDirectory ? 0 : now.size;
    entry_.attributes = AttributesOf(now, name_);
    entry_.directory = dir;
    return (*this)(directory_, entry_);
}

WalkAnswer ApplyPlannedEntry::operator()(std::string_view directory, const FoundEntry& entry) {
    if (IsKept(context_, directory, entry.name, entry.stat, joined_))
        Skip({std::string(directory).append(entry.name)}, Refusal::Kept, &entry.stat);
    else if (!IsSelected(context_.options, entry, TailOf(directory, entry.name)))
        Skip({std::string(directory).append(entry.name)}, Refusal::NotSelected, &entry.stat);
    else if (IsToolsOwn(context_, directory, entry, Reached::Alone))
        context_.observer.Entry({EntryStatus::Skipped,
                                 std::string(directory).append(entry.name),
                                 {},
                                 &entry.stat,
                                 Refusal::ToolRecord,
                                 {}});
    else
        Dispose(context_, directory, entry, Pass::Main);
    return UnlessCancelled();
}

WalkAnswer CleanDefaultEntry::operator()(std::string_view directory, const FoundEntry& entry) {
    ReportWhenDue(directory);
    // Only the trash age decides what leaves a trash folder.
    const bool trash = location_ == DefaultLocation::TrashFolder;
    if (!trash && context_.tools != nullptr) context_.tools->Note(directory, entry);
    const bool isDirectory = entry.stat.type == EntryType::Directory;
    if (IsKept(context_, directory, entry.name, entry.stat, joined_) ||
        InSystemFolder(context_, directory, entry))
        return UnlessCancelled(isDirectory ? WalkAnswer::SkipFolder : WalkAnswer::GoOn);
    if (NeverTouched(entry) || IsRecorded(context_, directory, entry) ||
        (!trash && IsToolsOwn(context_, directory, entry, Reached::ByWalk)))
        return UnlessCancelled();
    switch (location_) {
        case DefaultLocation::TemporaryFolder:
            Dispose(context_, directory, entry, Pass::TemporaryFolder);
            break;
        case DefaultLocation::TrashFolder:
            Dispose(context_, directory, entry, Pass::TrashFolder);
            break;
        case DefaultLocation::Cache:
            Dispose(context_, directory, entry, Pass::Cache, cacheLocation_);
            break;
    }
    return UnlessCancelled();
}

CacheScan::CacheScan(RunContext& context) : RunHandler(context) {}

void CacheScan::Start(std::string folderPath, bool keepItems) {
    folder_ = std::move(folderPath);
    keepItems_ = keepItems;
    entries_.clear();
    index_.clear();
}

bool CacheScan::AnyInUse() const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [](const Entry& entry) { return entry.inUse; });
}

CacheScan::Entry* CacheScan::EntryOf(std::string_view path) {
    if (!path.starts_with(folder_)) return nullptr;
    path.remove_prefix(folder_.size());
    path = path.substr(0, path.find(kPathSeparator));
    const auto found = index_.find(std::string(path));
    return found == index_.end() ? nullptr : &entries_[found->second];
}

WalkAnswer CacheScan::operator()(std::string_view directory, const FoundEntry& entry) {
    ReportWhenDue(directory);
    if (directory == folder_) {
        index_.emplace(entry.name, entries_.size());
        entries_.push_back({std::string(entry.name), entry.stat});
    }
    Entry* const top = EntryOf(std::string(directory).append(entry.name));
    if (top == nullptr) return UnlessCancelled();
    top->newest = std::max({top->newest, entry.stat.modified, entry.stat.changed});
    if (entry.stat.type != EntryType::Directory) top->bytes = SaturatingAdd(top->bytes, entry.size);
    if (keepItems_)
        top->items.push_back(
            {entry.stat.device, entry.stat.inode, entry.stat.modified, entry.size});
    if (context_.tools != nullptr) context_.tools->Note(directory, entry);
    if (context_.inUse != nullptr && context_.inUse->Holds(entry.stat)) top->inUse = true;
    // What lies further in changes nothing: the entry, and its application's folder,
    // stays.
    if (top->inUse)
        return UnlessCancelled(entry.stat.type == EntryType::Directory ? WalkAnswer::SkipFolder
                                                                       : WalkAnswer::GoOn);
    // A part that could not go at the run's level keeps the entry whole as well.
    const bool keptReadOnly = entry.stat.readOnly && entry.stat.type != EntryType::Directory &&
                              (LiftedAt(context_.options.Aggressiveness()) & kAttrReadOnly) == 0;
    if (NeverTouched(entry) || keptReadOnly ||
        IsKept(context_, directory, entry.name, entry.stat, joined_) ||
        (context_.system != nullptr &&
         (context_.system->InSystemFolder(directory, entry.name, entry.stat) ||
          context_.system->Recorded(directory, entry.name))) ||
        (context_.tools != nullptr &&
         context_.tools->Keeps(directory, entry, false, Reached::ByWalk) != ToolRecord::None))
        top->mustStay = true;
    return UnlessCancelled();
}

void CacheScan::Failed(std::string_view path, WalkFailure, std::error_code) {
    if (Entry* const top = EntryOf(path)) top->mustStay = true;
}

void NoteWalk(RunReport& report, WalkResult result) {
    WalkResult& cutShort = report.failures.cutShort;
    if (cutShort == WalkResult::Done &&
        (result == WalkResult::ListFull || result == WalkResult::NoMemory))
        cutShort = result;
}

ReadAhead WalkReadAhead(const RunContext& context) {
    return context.options.ServerMode() ? ReadAhead::Off : ReadAhead::Allowed;
}

namespace {

// Counts the entries a walk hands over, so that a pass over a trashed folder can tell
// whether it got any further than the pass before.
class CountingHandler final : public WalkHandler {
  public:
    explicit CountingHandler(WalkHandler& inner) : inner_(inner) {}
    WalkAnswer operator()(std::string_view directory, const FoundEntry& entry) override {
        seen += 1;
        return inner_(directory, entry);
    }
    void Failed(std::string_view path, WalkFailure what, std::error_code cause) override {
        inner_.Failed(path, what, cause);
    }

    std::int64_t seen = 0;

  private:
    WalkHandler& inner_;
};

// A trashed folder deeper than this goes over several runs.
constexpr int kMostPassesPerEntry = 100;

}  // namespace

// A walk meets a folder before what it holds, so a folder emptied by one pass goes in
// the next; the passes end when the entry is gone or one got no further than the one
// before (a kept or read-only entry, a failure, a listing run).
bool RemoveWhole(RunContext& context, CleanDefaultEntry& handler, DirHandle dir,
                 const std::string& dirPath, const std::string& name,
                 std::optional<ReadAhead> readAhead) {
    FileSystem& fs = context.fs;
    std::int64_t seenBefore = -1;
    for (int pass = 0; pass < kMostPassesPerEntry && !context.cancel.Requested(); ++pass) {
        FoundEntry entry;
        if (const std::error_code error = fs.Stat(dir, name.c_str(), entry.stat)) {
            if (!Gone(error)) handler.Failed(dirPath + name, WalkFailure::Examine, error);
            return Gone(error);
        }
        const bool isDirectory = entry.stat.type == EntryType::Directory;
        entry.name = name;
        entry.size = isDirectory ? 0 : entry.stat.size;
        entry.attributes = AttributesOf(entry.stat, name);
        entry.directory = dir;
        if (handler(dirPath, entry) == WalkAnswer::SkipFolder) return false;
        EntryStat now;
        const std::error_code error = fs.Stat(dir, name.c_str(), now);
        if (Gone(error)) return true;
        if (error || !isDirectory || !SameFile(now, entry.stat)) return false;
        DirHandle folder;
        if (const std::error_code opened = fs.OpenBeneath(dir, name.c_str(), folder)) {
            if (!Gone(opened)) handler.Failed(dirPath + name, WalkFailure::Enter, opened);
            continue;
        }
        const OpenDir closer(fs, folder);
        CountingHandler counting(handler);
        NoteWalk(context.report, WalkTree(fs, folder, dirPath + name + kPathSeparator, counting,
                                          readAhead.value_or(WalkReadAhead(context))));
        if (counting.seen == seenBefore) return false;
        seenBefore = counting.seen;
    }
    return false;
}

void MoveWholeToTrash(RunContext& context, DirHandle dir, const std::string& dirPath,
                      const std::string& name, const EntryStat& stat, std::int64_t bytes,
                      const std::string& cacheLocation) {
    if (context.log.Is(stat) || context.observer.Keeps(stat)) return;
    if (!context.observer.CanRecord(dirPath, name)) {
        context.report.leftAlone.unrecorded += 1;
        return;
    }
    Trash(context, dir, dirPath, name, stat, bytes, cacheLocation);
}

}  // namespace sweepkin
