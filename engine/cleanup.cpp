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

// The identity of a folder named by a path, links followed; nullopt when it cannot be
// opened.
std::optional<EntryStat> IdentityOf(FileSystem& fs, const std::string& path) {
    DirHandle dir;
    EntryStat stat;
    if (path.empty() || fs.OpenRoot(path, dir, stat)) return std::nullopt;
    OpenDir closer(fs, dir);
    return stat;
}

constexpr std::int64_t kSecondsPerDay = 24 * 60 * 60;

// The names a folder lists, "." and ".." left out; a listing that fails part way is
// counted, and what it gave so far is kept.
std::vector<std::string> NamesIn(RunContext& context, RunHandler& handler, DirHandle dir,
                                 const std::string& path) {
    std::vector<std::string> names;
    DirBatch batch;
    batch.buffer.resize(32 * 1024);
    std::string_view name;
    ListStep step;
    while ((step = context.fs.NextName(dir, batch, name)) == ListStep::Entry)
        if (name != "." && name != "..") names.emplace_back(name);
    if (step == ListStep::Failed) handler.Failed(path, WalkFailure::List, batch.error);
    return names;
}

// When the entry of the info file `infoName` went to the trash; nullopt when that
// cannot be read.
std::optional<std::time_t> DeletionDate(FileSystem& fs, DirHandle info,
                                        const std::string& infoName) {
    std::string text;
    if (!info.IsOpen() || fs.ReadFile(info, infoName.c_str(), kLongestTrashInfo, text))
        return std::nullopt;
    return TrashInfoDeletionDate(text);
}

// The date in the Recycle Bin's $I file `infoName` of `folder`, as for DeletionDate.
std::optional<std::time_t> RecycledDate(FileSystem& fs, DirHandle folder,
                                        const std::string& infoName) {
    std::string data;
    if (fs.ReadFile(folder, infoName.c_str(), kLongestRecycledInfo, data)) return std::nullopt;
    return RecycleBinDeletionDate(data);
}

// Whether `name` is a part of a Recycle Bin pair: `prefix` and then the entry's name.
bool IsRecycledPart(std::string_view name, std::string_view prefix) {
    return name.size() > prefix.size() && name.starts_with(prefix);
}

// The other part of the Recycle Bin pair that `name` is a part of: the one whose
// prefix is `other`.
std::string PartnerOf(std::string_view name, std::string_view other) {
    static_assert(kRecycledEntryPrefix.size() == kRecycledInfoPrefix.size());
    return std::string(other).append(name.substr(other.size()));
}

// Opens the folder `name` of a trash folder; an absent one is none.
DirHandle OpenTrashPart(RunContext& context, RunHandler& handler, DirHandle trash,
                        const std::string& trashPath, const char* name) {
    DirHandle part;
    if (const std::error_code error = context.fs.OpenBeneath(trash, name, part)) {
        if (!Gone(error)) handler.Failed(trashPath + name, WalkFailure::Enter, error);
        return {};
    }
    return part;
}

// Empties a trash folder, open as `trash` (its path `trashPath`, ending in "/"). An
// entry (files/NAME with info/NAME.trashinfo) goes only when it went to the trash more
// than the trash age ago (with an age of 0, always), or its date cannot be read; its
// info file goes only once all of it is gone. An info file whose entry is missing goes
// by its own date (a young one may be a run's claim on a name, the entry about to
// come). The Recycle Bin's pairs ($RNAME with $INAME beside it, see trash.h) go by
// the same rules; whatever else the folder holds goes as ever.
void EmptyTrash(RunContext& context, CleanDefaultEntry& handler, DirHandle trash,
                const std::string& trashPath) {
    FileSystem& fs = context.fs;
    const int days = std::max(context.options.TrashDays(), 0);
    TrashAge& age = context.report.trashAge;
    const std::time_t now = std::time(nullptr);
    const std::int64_t keepFor = static_cast<std::int64_t>(days) * kSecondsPerDay;
    const auto young = [&](const std::optional<std::time_t>& deleted) {
        return days > 0 && deleted && static_cast<std::int64_t>(*deleted) + keepFor > now;
    };
    // Whether an entry that went at `deleted` stays for later, counted when it does.
    const auto stays = [&](const std::optional<std::time_t>& deleted) {
        if (!young(deleted)) return false;
        const std::int64_t due = static_cast<std::int64_t>(*deleted) + keepFor;
        if (age.entriesLeft == 0 || due < age.firstDue) age.firstDue = due;
        age.entriesLeft += 1;
        return true;
    };
    const OpenDir files(fs, OpenTrashPart(context, handler, trash, trashPath, "files"));
    const OpenDir info(fs, OpenTrashPart(context, handler, trash, trashPath, "info"));
    const std::string filesPath = trashPath + "files" + kPathSeparator;
    const std::string infoPath = trashPath + "info" + kPathSeparator;

    if (files.IsOpen()) {
        for (const std::string& name : NamesIn(context, handler, files.Get(), filesPath)) {
            if (context.cancel.Requested()) return;
            const std::string infoName = name + std::string(kInfoSuffix);
            if (stays(DeletionDate(fs, info.Get(), infoName))) continue;
            if (RemoveWhole(context, handler, files.Get(), filesPath, name) && info.IsOpen())
                RemoveWhole(context, handler, info.Get(), infoPath, infoName);
        }
    }
    if (info.IsOpen()) {
        for (const std::string& infoName : NamesIn(context, handler, info.Get(), infoPath)) {
            if (context.cancel.Requested()) return;
            if (infoName.size() > kInfoSuffix.size() && infoName.ends_with(kInfoSuffix)) {
                const std::string name = infoName.substr(0, infoName.size() - kInfoSuffix.size());
                EntryStat entry;
                // Its entry is still there, or cannot be told to be gone: it stays.
                if (files.IsOpen() && !Gone(fs.Stat(files.Get(), name.c_str(), entry))) continue;
                if (young(DeletionDate(fs, info.Get(), infoName))) continue;
            }
            RemoveWhole(context, handler, info.Get(), infoPath, infoName);
        }
    }
    const std::vector<std::string> names = NamesIn(context, handler, trash, trashPath);
    for (const std::string& name : names) {
        if (context.cancel.Requested()) return;
        if ((name == "files" && files.IsOpen()) || (name == "info" && info.IsOpen())) continue;
        if (IsRecycledPart(name, kRecycledInfoPrefix)) continue;  // after its entry, below
        if (IsRecycledPart(name, kRecycledEntryPrefix) &&
            stays(RecycledDate(fs, trash, PartnerOf(name, kRecycledInfoPrefix))))
            continue;
        RemoveWhole(context, handler, trash, trashPath, name);
    }
    for (const std::string& infoName : names) {
        if (context.cancel.Requested()) return;
        if (!IsRecycledPart(infoName, kRecycledInfoPrefix)) continue;
        const std::string name = PartnerOf(infoName, kRecycledEntryPrefix);
        EntryStat entry;
        if (!Gone(fs.Stat(trash, name.c_str(), entry))) continue;
        if (young(RecycledDate(fs, trash, infoName))) continue;
        RemoveWhole(context, handler, trash, trashPath, infoName);
    }
}

// Whose a trash folder must be to be emptied: the home trash is the user's own.
enum class TrashOwner { Anyone, User };

// Empties a trash folder that lies beneath the drive's root, opened beneath it, so
// that a trash folder that is, or lies behind, a link leads nowhere. One that is
// absent, or on another file system, is no failure.
void WalkTrash(RunContext& context, DirHandle root, const std::string& rootPath,
               const std::string& relative, TrashOwner owner, CleanDefaultEntry& handler) {
    FileSystem& fs = context.fs;
    const std::string path = RootOf(rootPath + relative);
    DirHandle dir;
    if (const std::error_code error = fs.OpenBeneath(root, relative.c_str(), dir)) {
        if (error != std::errc::no_such_file_or_directory && error != std::errc::cross_device_link)
            handler.Failed(path, WalkFailure::Enter, error);
        return;
    }
    OpenDir closer(fs, dir);
    EntryStat stat;
    if (const std::error_code error = fs.Stat(dir, ".", stat)) {
        handler.Failed(path, WalkFailure::Enter, error);
    } else if (owner == TrashOwner::User && !stat.ownedByUser) {
        handler.Failed(path, WalkFailure::Enter, Refusal::NotOwned);
    } else {
        EmptyTrash(context, handler, dir, path);
    }
}

// The user's trash folders on the drive as they are now, for the main pass to pass
// over: those of the drive and the home trash where it lies beneath the root.
std::vector<EntryStat> TrashFoldersOf(FileSystem& fs, DirHandle root) {
    std::vector<std::string> places = fs.DriveTrashFolders();
    if (std::string home = fs.HomeTrashBeneath(root); !home.empty())
        places.push_back(std::move(home));
    std::vector<EntryStat> folders;
    for (const std::string& place : places) {
        DirHandle dir;
        if (fs.OpenBeneath(root, place.c_str(), dir)) continue;
        const OpenDir closer(fs, dir);
        EntryStat stat;
        if (!fs.Stat(dir, ".", stat)) folders.push_back(stat);
    }
    return folders;
}

// Why a temporary folder must not be emptied, empty when it may be: emptying these
// is never what a temporary-folder setting means.
std::string ReasonToSkipTemporary(FileSystem& fs, const std::string& value,
                                  const EntryStat& rootStat, const std::string& rootPath) {
    const std::optional<EntryStat> folder = IdentityOf(fs, value);
    if (!folder) return {};  // absent: walked like an empty folder, as ever
    if (SameFile(*folder, rootStat))
        return FormatText(Translated("DefaultLocations", "it names the root of the drive %1"),
                          {rootPath});
    const std::string top = TopFolderOf(value);
    if (const auto topStat = IdentityOf(fs, top); topStat && SameFile(*folder, *topStat))
        return FormatText(Translated("DefaultLocations", "it names %1"), {top});
    if (const auto home = IdentityOf(fs, fs.HomeFolder()); home && SameFile(*folder, *home))
        return std::string(Translated("DefaultLocations", "it names your home folder"));
    return {};
}

// The trash folders of the drive and the user's trash when it lies on the drive: what
// has been in them longer than the trash age goes (EmptyTrash), without selection, in a
// run to the trash too. Given up at once when the user cancels.
void EmptyTrashFolders(RunContext& context, DirHandle root, const std::string& rootPath) {
    FileSystem& fs = context.fs;
    CleanDefaultEntry handler(context, DefaultLocation::TrashFolder);
    const auto cancelled = [&context] { return context.cancel.Requested(); };
    const auto kept = [&context, &rootPath](const std::string& relative) {
        return !context.keep.Empty() && !context.keep.CoveringPattern(rootPath + relative).empty();
    };
    for (const std::string& trash : fs.DriveTrashFolders()) {
        if (cancelled()) return;
        if (!kept(trash)) WalkTrash(context, root, rootPath, trash, TrashOwner::Anyone, handler);
    }
    if (const std::string homeTrash = fs.HomeTrashBeneath(root); !homeTrash.empty()) {
        if (cancelled()) return;
        if (!kept(homeTrash))
            WalkTrash(context, root, rootPath, homeTrash, TrashOwner::User, handler);
    }
}

// Why a run to the trash leaves a temporary folder alone, empty when it may move its
// entries: they can go only to the drive's trash, by a rename, so the folder must lie
// beneath the drive's root, where it is opened with no link on the way.
std::string ReasonToSkipForTrash(FileSystem& fs, DirHandle root, const std::string& rootPath,
                                 const std::string& folder, DirHandle& dir) {
    const std::string path = RootOf(folder);
    if (!path.starts_with(rootPath))
        return std::string(Translated("DefaultLocations",
                                      "it lies outside the drive, and a run to the trash moves "
                                      "nothing off its drive"));
    const std::error_code error = fs.OpenBeneath(root, path.substr(rootPath.size()).c_str(), dir);
    if (!error || error == std::errc::no_such_file_or_directory) return {};
    return FormatText(Translated("DefaultLocations",
                                 "it cannot be reached beneath the drive's root on its file "
                                 "system without a link (%1), and a run to the trash moves "
                                 "nothing off its drive"),
                      {error.message()});
}

// The folders named by TEMP and TMP: everything in them goes, without selection (in
// a run to the trash, into the trash). Each is given up at once when the user
// cancels.
void CleanTemporaryFolders(RunContext& context, DirHandle root, const std::string& rootPath,
                           const EntryStat& rootStat) {
    FileSystem& fs = context.fs;
    CleanDefaultEntry handler(context, DefaultLocation::TemporaryFolder);
    const auto cancelled = [&context] { return context.cancel.Requested(); };
    for (const char* variable : {"TEMP", "TMP"}) {
        // A relative value would name a folder that depends on where the program
        // was started: it is skipped like an empty one.
        const std::string folder = EnvironmentValue(variable);
        if (!IsAbsolutePath(folder) || cancelled()) continue;
        std::string reason = ReasonToSkipTemporary(fs, folder, rootStat, rootPath);
        if (const std::string pattern = context.keep.CoveringPattern(folder);
            reason.empty() && !pattern.empty())
            reason = FormatText(Translated("DefaultLocations", "it is kept by the pattern %1"),
                                {pattern});
        DirHandle beneath;
        if (reason.empty() && context.trash != nullptr)
            reason = ReasonToSkipForTrash(fs, root, rootPath, folder, beneath);
        if (!reason.empty()) {
            context.report.leftAlone.skippedLocations.push_back(
                FormatText(Translated("DefaultLocations", "%1 was not emptied: %2."),
                           {std::string(variable) + "=" + folder, reason}));
            continue;
        }
        if (context.trash == nullptr) {
            NoteWalk(context.report, WalkTree(fs, RootOf(folder), handler, WalkReadAhead(context)));
        } else if (beneath.IsOpen()) {
            const OpenDir closer(fs, beneath);
            NoteWalk(context.report,
                     WalkTree(fs, beneath, RootOf(folder), handler, WalkReadAhead(context)));
        }
    }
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
