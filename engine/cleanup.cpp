#include "engine/cleanup.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <new>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/caches.h"
#include "engine/default_locations.h"
#include "engine/entry_handlers.h"
#include "engine/report_log.h"
#include "engine/translate.h"
#include "engine/trash.h"

namespace sweepkin {
namespace {

// A used-space estimate below this is no base for a percentage.
constexpr std::int64_t kSmallestUsedKBytes = 100;
constexpr std::int64_t kFallbackUsedKBytes = 2000000;

std::int64_t NowMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Where the report log went, so that it can be removed after the run.
struct LogPlace {
    OpenDir ownFolder;  // the state folder, when the log went there
    DirHandle folder;
    EntryStat identity;
};

// The log goes to the drive's root; where that cannot be written (a normal user
// cleaning "/", a read-only medium, a log there that belongs to someone else), to
// the user's state folder; else nowhere.
void OpenReportLog(FileSystem& fs, DirHandle root, const std::string& rootPath,
                   ReportLogWriter& log, LogPlacement& placement, LogPlace& place) {
    const std::string name(kReportLogName);
    std::FILE* file = nullptr;
    if (!fs.CreateTextFile(root, name.c_str(), place.identity, file)) {
        place.folder = root;
        log.Open(file, place.identity);
        placement.path = rootPath + name;
        placement.atRoot = true;
        return;
    }
    const std::string folder = fs.UserStateFolder();
    DirHandle dir;
    if (folder.empty() || fs.OpenOrCreateFolder(folder, dir)) return;
    OpenDir owned(fs, dir);
    if (fs.CreateTextFile(dir, name.c_str(), place.identity, file)) return;
    place.ownFolder = std::move(owned);
    place.folder = dir;
    log.Open(file, place.identity);
    placement.path = RootOf(folder) + name;
}

void DisposeLog(FileSystem& fs, const LogPlacement& log, RunObserver& observer,
                const LogPlace& place) {
    if (log.path.empty()) return;
    if (log.mode == ReportMode::Disabled) {
        const std::string name(kReportLogName);
        fs.RemoveFile(place.folder, name.c_str(), place.identity, IfReadOnly::Refuse);
    } else if (log.mode == ReportMode::View) {
        observer.OpenLog(log.path);
    }
}

// The drive a run works on, opened.
struct Drive {
    DirHandle root;
    std::string rootPath;
    EntryStat rootStat;
};

// The folders a run's protections look beneath: the drive, and the temporary folders
// its default pass empties; the handles stay open in `opened`.
std::vector<WalkedFolder> PlacesOfRun(FileSystem& fs, const Drive& drive, bool cleanDefault,
                                      std::vector<OpenDir>& opened) {
    std::vector<WalkedFolder> places{{drive.rootPath, drive.root}};
    for (const char* variable : {"TEMP", "TMP"}) {
        const std::string folder = EnvironmentValue(variable);
        DirHandle dir;
        EntryStat stat;
        if (!cleanDefault || !IsAbsolutePath(folder) || fs.OpenRoot(folder, dir, stat)) continue;
        opened.emplace_back(fs, dir);
        places.push_back({RootOf(folder), dir});
    }
    return places;
}

// What protects the real system in a run, learnt afresh for it: what belongs to the
// installed system beneath the run's places (a package installed since the last run
// counts) and the files programs use as it begins. Where and which the system's four
// folders are is learnt at once. The package records and /proc take longer: where
// the file system allows more threads and the run more than one, a thread of its own
// reads each while the main pass begins, and the run waits for them (Wait) before
// its first decision that needs them.
class Protections {
  public:
    Protections(RunContext& context, const std::vector<WalkedFolder>& places, bool aside)
        : context_(context), unread_(system_.FindSystems(context.fs, places)) {
        context.system = &system_;
        // Taken before anything is touched; a listing names them too.
        inUse_.Start(aside,
                     [this] { inUse_.value = FilesInUse(context_.fs.FilesInUse(Cancelled())); });
        records_.Start(aside,
                       [this] { records_.value = system_.ReadRecords(context_.fs, Cancelled()); });
    }
    Protections(const Protections&) = delete;
    Protections& operator=(const Protections&) = delete;

    // Waits for the records and /proc, the first time, and notes the records that
    // could not be read as entries not examined. False where the user cancelled
    // before they were known, or there was no memory to read them: what they told
    // is not whole, and the run decides nothing more.
    bool Wait() {
        if (!waited_) {
            waited_ = true;
            inUse_.Join();
            records_.Join();
            const bool noMemory = inUse_.noMemory || records_.noMemory;
            if (noMemory && context_.report.failures.cutShort == WalkResult::Done)
                context_.report.failures.cutShort = WalkResult::NoMemory;
            if (!inUse_.noMemory) context_.inUse = &inUse_.value;
            for (std::vector<SystemFiles::Unread>* list : {&unread_, &records_.value})
                for (SystemFiles::Unread& unread : *list)
                    NoteFailure(context_, FailureKind::Examine, std::move(unread.path),
                                unread.cause, nullptr);
            whole_ = !noMemory && !context_.cancel.Requested();
        }
        return whole_;
    }

  private:
    // One of the two, read on a thread of its own or, where there is none to be had,
    // on the run's.
    template <typename Value>
    struct Reading {
        Value value{};
        bool noMemory = false;  // the reader's until joined
        std::thread reader;

        ~Reading() { Join(); }
        void Start(bool aside, const std::function<void()>& read) {
            if (aside) {
                try {
                    // A failure to allocate must not end the program on another thread:
                    // the run learns of it in Wait.
                    reader = std::thread([this, read] {
                        try {
                            read();
                        } catch (const std::bad_alloc&) {
                            noMemory = true;
                        }
                    });
                    return;
                } catch (const std::system_error&) {
                }
            }
            read();
        }
        void Join() {
            if (reader.joinable()) reader.join();
        }
    };

    std::function<bool()> Cancelled() const {
        return [this] { return context_.cancel.Requested(); };
    }

    RunContext& context_;
    SystemFiles system_;
    std::vector<SystemFiles::Unread> unread_;  // FindSystems'
    // Declared last, so that their threads end before what they read into goes.
    Reading<FilesInUse> inUse_;
    Reading<std::vector<SystemFiles::Unread>> records_;
    bool waited_ = false;
    bool whole_ = false;
};

// The main pass's handler while the protections are still read. An entry no chosen
// kind selects is handed over at once: the handler walks it or passes it over by
// its path and identity, the system's folders and the keep list, and consults the
// package records and the files in use for a selected entry alone. So is the run's
// own log (or the observer's report), which the run made in the drive's root just
// before and never takes: the walk need not stop in its first folder for it, and the
// records, not yet read, answer that they name it not. The first other selected
// entry waits for them; once they are known, every entry goes straight on.
class AfterProtections final : public WalkHandler {
  public:
    AfterProtections(RunContext& context, Protections& protections, WalkHandler& handler)
        : context_(context), protections_(protections), handler_(handler) {}

    WalkAnswer operator()(std::string_view directory, const FoundEntry& entry) override {
        if (!known_ && IsSelected(context_.options, entry, TailOf(directory, entry.name)) &&
            !context_.log.Is(entry.stat) && !context_.observer.Keeps(entry.stat)) {
            if (!protections_.Wait()) return WalkAnswer::Stop;
            known_ = true;
        }
        return handler_(directory, entry);
    }
    void Failed(std::string_view path, WalkFailure what, std::error_code cause) override {
        handler_.Failed(path, what, cause);
    }
    bool MayReadAhead(std::string_view directory, std::string_view name,
                      const EntryStat& stat) const override {
        return handler_.MayReadAhead(directory, name, stat);
    }

  private:
    RunContext& context_;
    Protections& protections_;
    WalkHandler& handler_;
    bool known_ = false;
};

// The records that could not be read, for the summary: what they would have named was
// kept.
void NoteUnreadRecords(const ToolRecords& tools, RunReport& report) {
    for (const ToolRecords::Unread& unread : tools.Unreadable())
        report.leftAlone.unreadRecords.push_back(unread.path + ": " + unread.cause.message());
}

// Whether a run empties the default locations as its options choose, or leaves them
// untouched whatever they say (applying a plan removes its entries alone).
enum class DefaultLocations { AsChosen, Untouched };

using MainPass = std::function<void(RunContext&, const Drive&, bool defaultPassRan)>;
// A main pass that begins while the protections are still read, and waits for them
// before its first decision that needs them.
using EarlyMainPass =
    std::function<void(RunContext&, const Drive&, bool defaultPassRan, Protections&)>;

// The drive's used space as the base of the progress percentage: an estimate too small
// to be one falls back to a fixed figure.
std::int64_t ProgressBase(std::int64_t kbytes) {
    return kbytes >= kSmallestUsedKBytes ? kbytes : kFallbackUsedKBytes;
}

// One run in its fixed order, around the main pass it is given. `passKBytes`: what
// the main pass goes through, when it is known beforehand; otherwise the drive's used
// space stands for it.
RunOutcome Run(const CleanOptions& options, RunObserver& observer, const CancelToken& cancel,
               RunReport& report, FileSystem& fs, DefaultLocations defaultLocations,
               std::int64_t passKBytes, const EarlyMainPass& mainPass) {
    report = RunReport{};
    report.drive = options.Drive();
    if (report.drive.empty()) return report.outcome = RunOutcome::NoDrive;
    Drive drive;
    drive.rootPath = RootOf(report.drive);
    if (fs.OpenRoot(drive.rootPath, drive.root, drive.rootStat))
        return report.outcome = RunOutcome::NoDrive;
    const OpenDir root(fs, drive.root);

    observer.Started();
    DriveSpace space;
    if (passKBytes >= 0)
        report.counts.usedKBytes = std::max<std::int64_t>(passKBytes, 1);
    else if (!fs.QuerySpace(drive.rootPath, space))
        report.counts.usedKBytes = ProgressBase(space.usedKBytes);
    else
        report.counts.usedKBytes = kFallbackUsedKBytes;

    ReportLogWriter log;
    LogPlace logPlace;
    OpenReportLog(fs, drive.root, drive.rootPath, log, report.log, logPlace);

    const KeepList keep(options.KeepPatterns());
    report.leftAlone.rootKeptBy = keep.CoveringPattern(drive.rootPath);
    const bool rootKept = !report.leftAlone.rootKeptBy.empty();
    RunContext context{fs,   options, observer, cancel,  report, log,
                       keep, nullptr, nullptr,  nullptr, {},     {}};
    const bool removing = options.Aggressiveness() > 0;
    if (!removing)
        report.kind = RunKind::Listing;
    else if (options.ToTrash())
        report.kind = RunKind::ToTrash;
    report.trashAge.days = options.TrashDays();
    const bool cleanDefault =
        defaultLocations == DefaultLocations::AsChosen && options.CleanDefault();
    std::vector<OpenDir> openPlaces;
    const std::vector<WalkedFolder> places = PlacesOfRun(fs, drive, cleanDefault, openPlaces);
    Protections protections(
        context, places, fs.UsableFromTwoThreads() && WalkReadAhead(context) == ReadAhead::Allowed);
    // What the tools in the user's home record as theirs is read as the run meets it.
    ToolRecords tools;
    tools.Load(fs, places);
    context.tools = &tools;
    context.trashFolders = TrashFoldersOf(fs, drive.root);
    // A Cancel before the records and /proc are known ends the run before any entry
    // is decided: what they told is not whole. The default locations take every entry
    // they meet, so they begin only once they are known. A run to the trash whose
    // trash cannot be used removes nothing at all.
    bool mayRemove = !cancel.Requested() && (!cleanDefault || protections.Wait());
    if (cleanDefault && !rootKept && mayRemove)
        EmptyTrashFolders(context, drive.root, drive.rootPath);
    TrashCan trash;
    if (report.kind == RunKind::ToTrash && mayRemove) {
        const std::error_code error = trash.Open(fs, drive.root, drive.rootPath, drive.rootStat);
        report.trash.path = trash.Path();
        report.trash.recycleBin = trash.IsRecycleBin();
        if (error)
            report.trash.error = error.message();
        else
            context.trash = &trash;
        mayRemove = !error;
    }
    if (cleanDefault) {
        if (mayRemove) {
            CleanTemporaryFolders(context, drive.root, drive.rootPath, drive.rootStat);
            if (!cancel.Requested()) CleanCaches(context, drive.root, drive.rootPath);
        }
        context.findCacheTags = true;
        observer.DefaultLocationsDone();
    }

    // A removing run measures what the drive itself counts as freed by the main pass.
    MeasuredSpace& measured = report.measured;
    if (removing && !fs.QuerySpace(drive.rootPath, space))
        measured.usedKBytesBefore = space.usedKBytes;
    const std::int64_t logBytesBefore = log.BytesWritten();
    const std::int64_t start = NowMilliseconds();
    // A Cancel during the default locations ends the run before the main pass.
    if (!cancel.Requested() && mayRemove && !rootKept)
        mainPass(context, drive, cleanDefault, protections);
    // The records that could not be read are noted even where nothing was selected.
    const bool protectionsKnown = protections.Wait();
    // The folders the main pass found tagged as caches, as the default locations' last.
    if (protectionsKnown && !cancel.Requested() && !context.taggedFolders.empty())
        CleanTaggedCaches(context, drive.root, drive.rootPath);
    report.counts.elapsedMilliseconds = NowMilliseconds() - start;
    // The log's new lines, rounded up to whole blocks of 4 KBytes, and one more block
    // for the rounding of the drive's own figure.
    if (report.log.atRoot)
        measured.noiseKBytes = ((log.BytesWritten() - logBytesBefore + 4095) / 4096 + 1) * 4;
    log.Close();
    if (removing && measured.usedKBytesBefore >= 0 && !fs.QuerySpace(drive.rootPath, space))
        measured.usedKBytesAfter = space.usedKBytes;

    if (cancel.Requested())
        report.outcome = RunOutcome::Cancelled;
    else if (report.failures.cutShort != WalkResult::Done || report.failures.unreachable ||
             report.leftAlone.unrecorded > 0 || !report.plan.error.empty() ||
             !report.trash.error.empty())
        report.outcome = RunOutcome::Incomplete;
    NoteUnreadRecords(tools, report);
    report.log.mode = options.Report();
    observer.Finished(report);
    DisposeLog(fs, report.log, observer, logPlace);
    return report.outcome;
}

// A main pass that needs the protections from its start.
RunOutcome Run(const CleanOptions& options, RunObserver& observer, const CancelToken& cancel,
               RunReport& report, FileSystem& fs, DefaultLocations defaultLocations,
               std::int64_t passKBytes, const MainPass& mainPass) {
    return Run(options, observer, cancel, report, fs, defaultLocations, passKBytes,
               [&mainPass](RunContext& context, const Drive& drive, bool defaultPassRan,
                           Protections& protections) {
                   if (protections.Wait()) mainPass(context, drive, defaultPassRan);
               });
}

RunOutcome Guarded(RunObserver& observer, RunReport& report,
                   const std::function<RunOutcome()>& run) {
    try {
        return run();
    } catch (const std::bad_alloc&) {
        // Only the run's few short strings can get here; the walks catch their own.
        report.outcome = RunOutcome::Incomplete;
        observer.Finished(report);
        return report.outcome;
    }
}

}  // namespace

RunOutcome RunCleanup(const CleanOptions& options, RunObserver& observer, const CancelToken& cancel,
                      RunReport& report, FileSystem& fs) {
    return Guarded(observer, report, [&] {
        return Run(options, observer, cancel, report, fs, DefaultLocations::AsChosen, -1,
                   [&fs](RunContext& context, const Drive& drive, bool defaultPassRan,
                         Protections& protections) {
                       CleanFoundEntry handler(context, defaultPassRan ? 1 : 0);
                       AfterProtections gated(context, protections, handler);
                       NoteWalk(context.report, WalkTree(fs, drive.root, drive.rootPath, gated,
                                                         WalkReadAhead(context)));
                   });
    });
}

RunOutcome ApplyPlan(const CleanOptions& options, PlanSource& plan, RunObserver& observer,
                     const CancelToken& cancel, RunReport& report, FileSystem& fs) {
    return Guarded(observer, report, [&] {
        return Run(options, observer, cancel, report, fs, DefaultLocations::Untouched,
                   plan.KBytes(), [&plan](RunContext& context, const Drive& drive, bool) {
                       ApplyPlannedEntry apply(context, drive.root, drive.rootPath, drive.rootStat);
                       // Cached files go as whole cache entries, once the plan is read.
                       CachedPlan cached;
                       PlannedEntry planned;
                       while (plan.Next(planned)) {
                           if (!planned.cacheLocation.empty())
                               cached.Add(planned);
                           else if (apply(planned) != WalkAnswer::GoOn)
                               return;
                       }
                       context.report.plan.error = plan.Error();
                       if (!cached.Empty())
                           ApplyCachedPlan(context, drive.root, drive.rootPath, cached);
                   });
    });
}

std::string RootOf(std::string_view drive) {
    std::string root(drive);
    if (root.empty() || root.back() != kPathSeparator) root.push_back(kPathSeparator);
    return root;
}

}  // namespace sweepkin
