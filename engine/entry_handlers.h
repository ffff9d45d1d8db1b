// The two walk handlers of a cleaning run. CleanFoundEntry serves the main pass over
// the whole drive: it counts and tells the observer how far the run has come, selects the entry by
// the chosen kinds, unprotects it as far as the level allows, removes it (or at level 0 only lists
// it) and logs it, and stops the walk once the user has cancelled. CleanDefaultEntry serves the
// default junk locations: it takes every entry, and pumps and stops on Cancel as the main pass
// does. Both count what the walk could not examine or enter and what could not be removed.
// CacheScan looks through a cache entry, counting nothing, before the cached files' step
// (caches.h) lets CleanDefaultEntry take it whole; the main pass notes the folders it
// finds tagged as caches for that step.
//
// Neither ever touches a socket, FIFO or device, a mount point of another file
// system, or the run's own report log.
#pragma once

#include <chrono>
#include <compare>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/file_system.h"
#include "engine/files_in_use.h"
#include "engine/keep_list.h"
#include "engine/report_log.h"
#include "engine/run_observer.h"
#include "engine/run_options.h"
#include "engine/selection.h"
#include "engine/system_files.h"
#include "engine/tool_records.h"
#include "engine/trash.h"
#include "engine/walk.h"

namespace sweepkin {

// One entry of a cache entry as a listing saw it (a folder's size is 0), so that a
// later run can tell whether the cache entry still holds exactly what was listed.
struct CachedItem {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t modified = 0;
    std::int64_t size = 0;
    auto operator<=>(const CachedItem&) const = default;
};

// A folder the main pass found holding a cache tag, as it was then.
struct TaggedFolder {
    std::string path;  // ends in kPathSeparator
    EntryStat stat;
};

// What both handlers work on during one run.
struct RunContext {
    FileSystem& fs;
    const CleanOptions& options;
    RunObserver& observer;
    const CancelToken& cancel;
    RunReport& report;
    ReportLogWriter& log;
    const KeepList& keep;
    // Where removed entries go instead, in a run to the trash; null otherwise.
    TrashCan* trash = nullptr;
    // The files programs held open as the run began; none when null.
    const FilesInUse* inUse = nullptr;
    // What belongs to the installed system; a run sets it always.
    const SystemFiles* system = nullptr;
    // The user's trash folders on the drive: the main pass never enters them, since
    // only the trash age decides what leaves them (a run to the trash stays undoable).
    std::vector<EntryStat> trashFolders;
    // What the default locations listed or failed to remove: each entry is said once
    // per run, however many of the run's walks meet it (TEMP and TMP naming one folder,
    // the passes over a trashed folder, the main pass after them).
    std::set<FileId> said;
    // What the tools in the user's home record as theirs; none when null.
    ToolRecords* tools = nullptr;
    // Whether the main pass notes the folders it finds tagged as caches, in
    // `taggedFolders`, for the cached files' step after it.
    bool findCacheTags = false;
    std::vector<TaggedFolder> taggedFolders = {};
};

// What both handlers share: the progress calls that keep the program answering
// while a walk goes on, and the counting of failures.
class RunHandler : public WalkHandler {
  public:
    void Failed(std::string_view path, WalkFailure what, std::error_code cause) override;
    bool MayReadAhead(std::string_view directory, std::string_view name,
                      const EntryStat& stat) const override;
    // Takes the percentage where the main pass left it, so that a step after it does
    // not move the progress back.
    void ContinueProgress();

  protected:
    explicit RunHandler(RunContext& context);
    ~RunHandler() = default;

    // Counts an entry of the pass and tells the observer how far the run has come:
    // when the percentage moves, at every entry in server mode, and otherwise when
    // it has not heard from the run for a while.
    void CountAndReport(std::string_view directory, std::int64_t size);
    // Tells the observer when it has not heard from the run for a while, so Cancel
    // is always answered.
    void ReportWhenDue(std::string_view directory);
    void ReportProgress(std::string_view directory);
    // Stop once the user has cancelled, else `answer`.
    WalkAnswer UnlessCancelled(WalkAnswer answer = WalkAnswer::GoOn) const;

    RunContext& context_;
    int percent_ = 0;
    std::string joined_;  // the handler's, for matching keep patterns

  private:
    mutable std::string aheadJoined_;  // the read-ahead's, for the same
    std::uint32_t sinceClockCheck_ = 0;
    std::chrono::steady_clock::time_point lastReport_;
};

class CleanFoundEntry final : public RunHandler {
  public:
    // `shownPercent`: where the observer's progress stands as the pass begins (the
    // default locations' step leaves it at 1).
    CleanFoundEntry(RunContext& context, int shownPercent) : RunHandler(context) {
        percent_ = shownPercent;
    }
    WalkAnswer operator()(std::string_view directory, const FoundEntry& entry) override;

  private:
    void NoteCacheTag(std::string_view directory, const FoundEntry& entry);
};

// The name of the file that tags its folder as a cache.
inline constexpr std::string_view kCacheTagName = "CACHEDIR.TAG";

// A default location: a temporary folder, whose entries go as the run's entries go
// (into the trash, in a run to the trash), a trash folder, whose entries are removed
// even in a run to the trash (that is how the trash is emptied), or a cache, whose
// entries go as a temporary folder's do, counted as cached files.
enum class DefaultLocation { TemporaryFolder, TrashFolder, Cache };

class CleanDefaultEntry final : public RunHandler {
  public:
    CleanDefaultEntry(RunContext& context, DefaultLocation location)
        : RunHandler(context), location_(location) {}
    WalkAnswer operator()(std::string_view directory, const FoundEntry& entry) override;
    // The cache location the entries handed over next lie in (DefaultLocation::Cache).
    void SetCacheLocation(std::string location) { cacheLocation_ = std::move(location); }

  private:
    DefaultLocation location_;
    std::string cacheLocation_;
};

// Looks through cache entries before anything of them goes, since each goes whole or
// not at all: what it holds, when anything in it last changed, whether a program uses
// a part of it, and whether a part must stay (the keep list, the installed system, a
// tool's record, a socket or mount point, a read-only file at a level that keeps it, a
// part that could not be examined). One walk over a folder judges each of its entries,
// everything beneath an entry counting for it. Counts nothing in the report.
class CacheScan final : public RunHandler {
  public:
    struct Entry {
        std::string name;
        EntryStat stat;           // the entry's own
        std::int64_t newest = 0;  // seconds since 1970
        std::int64_t bytes = 0;
        bool inUse = false;
        bool mustStay = false;
        // What it holds, itself included, where the scan was asked to keep it.
        std::vector<CachedItem> items = {};
    };

    explicit CacheScan(RunContext& context);
    // Begins a scan whose entries are those the walk finds directly in `folderPath`
    // (ending in the separator); `keepItems`: whether each entry keeps its items.
    void Start(std::string folderPath, bool keepItems = false);
    WalkAnswer operator()(std::string_view directory, const FoundEntry& entry) override;
    void Failed(std::string_view path, WalkFailure what, std::error_code cause) override;

    const std::vector<Entry>& Entries() const { return entries_; }
    bool AnyInUse() const;

  private:
    // The entry that `path` (beneath the folder) lies in; null for one outside it.
    Entry* EntryOf(std::string_view path);

    std::string folder_;
    bool keepItems_ = false;
    std::vector<Entry> entries_;
    std::unordered_map<std::string, std::size_t> index_;
};

// Notes how a walk ended in the report: a walk cut short leaves the run incomplete.
void NoteWalk(RunReport& report, WalkResult result);
// Server mode keeps the run to one thread, at its low priority.
ReadAhead WalkReadAhead(const RunContext& context);

// Removes the entry `name` of the open folder `dir` (its path `dirPath`, ending in the
// separator) as a default location removes: a file at once, a folder with all beneath
// it, every entry through `handler`. True when it is gone. `readAhead`: whether the
// walk may read ahead, as for the run (many small entries in a row pay more for
// starting a second thread each than they gain).
bool RemoveWhole(RunContext& context, CleanDefaultEntry& handler, DirHandle dir,
                 const std::string& dirPath, const std::string& name,
                 std::optional<ReadAhead> readAhead = std::nullopt);

// Moves the cache entry `name` of the open folder `dir` into the run's trash in one
// piece, a folder with all it holds; `bytes` is what it holds. Logged and counted as
// one entry of `cacheLocation`.
void MoveWholeToTrash(RunContext& context, DirHandle dir, const std::string& dirPath,
                      const std::string& name, const EntryStat& stat, std::int64_t bytes,
                      const std::string& cacheLocation);

// One entry of a listing run's report, as a run that applies it reads it.
struct PlannedEntry {
    std::string path;  // the full path the listing run gave
    std::int64_t size = 0;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t modified = 0;
    // For a cached file (caches.h), the cache location it lies in; empty for the main
    // pass's entries.
    std::string cacheLocation = {};
};

// The entries of a plan, one at a time, so that a plan of any size costs the same.
class PlanSource {
  public:
    // False at the end, or where the plan cannot be read on (then Error says why).
    virtual bool Next(PlannedEntry& entry) = 0;
    virtual std::string Error() const = 0;
    // What the plan's entries add up to, in KBytes, as the base of the progress
    // percentage; negative when unknown (the drive's used space serves then).
    virtual std::int64_t KBytes() const { return -1; }

  protected:
    ~PlanSource() = default;
};

// Looks up one planned entry again beneath the drive's root and handles it as the
// main pass would, if it is still the entry that was listed and still selected.
class ApplyPlannedEntry final : public RunHandler {
  public:
    ApplyPlannedEntry(RunContext& context, DirHandle root, std::string rootPath,
                      const EntryStat& rootStat);
    // Answers Stop once the user has cancelled.
    WalkAnswer operator()(const PlannedEntry& planned);
    WalkAnswer operator()(std::string_view directory, const FoundEntry& entry) override;

  private:
    void Skip(const PlannedEntry& planned, std::error_code cause, const EntryStat* stat);

    DirHandle root_;
    std::string rootPath_;
    EntryStat rootStat_;
    std::string directory_;
    std::string name_;
    FoundEntry entry_;
};

// A planned entry that a run applying the plan leaves alone: counted in the report's
// plan record by its cause and told to the observer.
void NotePlanSkip(RunContext& context, std::string_view path, std::error_code cause,
                  const EntryStat* stat);

// Counts one failure in the report and tells the observer.
void NoteFailure(RunContext& context, FailureKind kind, std::string path, std::error_code cause,
                 const EntryStat* stat);

}  // namespace sweepkin
