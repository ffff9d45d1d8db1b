#include "engine/cleanup.h"

#include <chrono>
#include <cstdlib>
#include <new>
#include <optional>

#include "engine/entry_handlers.h"

namespace sweepkin {
namespace {

// A used-space estimate below this is no base for a percentage.
constexpr std::int64_t kSmallestUsedKBytes = 100;
constexpr std::int64_t kFallbackUsedKBytes = 2000000;

std::int64_t NowMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void ResetRunState(CleanRunState& state) {
    state.CancelRequested = false;
    state.ProcessedFiles = 0;
    state.KBytesProcessed = 0;
    state.CleanedFiles = 0;
    state.BytesFreed = 0;
    state.ErrorsFound = 0;
    state.ReportLog.Close();
    state.LogPath.clear();
    state.LogAtRoot = false;
    state.CutShort = WalkDone;
    state.Failures = RunFailures{};
    state.SkippedLocations.clear();
}

void NoteWalk(CleanRunState& state, WalkResult result) {
    if (state.CutShort == WalkDone && (result == WalkListFull || result == WalkNoMemory))
        state.CutShort = result;
}

// Where the report log went, so that it can be removed or shown after the run.
struct LogPlace {
    FileSystem& fs;
    DirHandle folder;
    bool ownsFolder = false;
    EntryStat identity;

    ~LogPlace() {
        if (ownsFolder) fs.Close(folder);
    }
};

// The log goes to the drive's root; where that cannot be written (a normal user
// cleaning "/", a read-only medium, a log there that belongs to someone else), to
// the user's state folder; else nowhere.
void OpenReportLog(DirHandle root, const std::string& rootPath, CleanRunState& state,
                   LogPlace& place) {
    const std::string name(kReportLogName);
    std::FILE* file = nullptr;
    if (!place.fs.CreateTextFile(root, name.c_str(), place.identity, file)) {
        place.folder = root;
        state.ReportLog.Open(file, place.identity);
        state.LogPath = rootPath + name;
        state.LogAtRoot = true;
        return;
    }
    const std::string folder = place.fs.UserStateFolder();
    DirHandle dir;
    if (folder.empty() || place.fs.OpenOrCreateFolder(folder, dir)) return;
    if (place.fs.CreateTextFile(dir, name.c_str(), place.identity, file)) {
        place.fs.Close(dir);
        return;
    }
    place.folder = dir;
    place.ownsFolder = true;
    state.ReportLog.Open(file, place.identity);
    state.LogPath = RootOf(folder) + name;
}

// The identity of a folder named by a path, links followed; nullopt when it cannot be
// opened.
std::optional<EntryStat> IdentityOf(FileSystem& fs, const std::string& path) {
    DirHandle dir;
    EntryStat stat;
    if (path.empty() || fs.OpenRoot(path, dir, stat)) return std::nullopt;
    fs.Close(dir);
    return stat;
}

// Walks a trash folder that lies beneath the drive's root, opened beneath it, so that
// a trash folder that is, or lies behind, a link leads nowhere. One that is absent,
// or on another file system, is no failure.
void WalkTrash(RunContext& context, DirHandle root, const std::string& rootPath,
               const std::string& relative, bool mustBeOwned, RunHandler& handler) {
    FileSystem& fs = context.fs;
    const std::string path = RootOf(rootPath + relative);
    DirHandle dir;
    if (const std::error_code error = fs.OpenBeneath(root, relative.c_str(), dir)) {
        if (error != std::errc::no_such_file_or_directory && error != std::errc::cross_device_link)
            handler.Failed(path, WalkFailure::Enter, error);
        return;
    }
    EntryStat stat;
    if (const std::error_code error = fs.Stat(dir, ".", stat)) {
        handler.Failed(path, WalkFailure::Enter, error);
    } else if (mustBeOwned && !stat.ownedByUser) {
        handler.Failed(path, WalkFailure::Enter, Refusal::NotOwned);
    } else {
        NoteWalk(context.state, WalkTree(fs, dir, path, handler));
    }
    fs.Close(dir);
}

// Why a temporary folder must not be emptied, empty when it may be: emptying these
// is never what a temporary-folder setting means.
std::string ReasonToSkipTemporary(FileSystem& fs, const std::string& value,
                                  const EntryStat& rootStat, const std::string& rootPath) {
    const std::optional<EntryStat> folder = IdentityOf(fs, value);
    if (!folder) return {};  // absent: walked like an empty folder, as ever
    if (SameFile(*folder, rootStat)) return "it names the root of the drive " + rootPath;
    if (const auto top = IdentityOf(fs, "/"); top && SameFile(*folder, *top)) return "it names /";
    if (const auto home = IdentityOf(fs, fs.HomeFolder()); home && SameFile(*folder, *home))
        return "it names your home folder";
    return {};
}

// The trash folders of the drive, the user's trash when it lies on the drive, and the
// folders named by TEMP and TMP: everything in them goes, without selection. Each
// location is given up at once when the user cancels.
void CleanDefaultLocations(RunContext& context, DirHandle root, const std::string& rootPath,
                           const EntryStat& rootStat) {
    FileSystem& fs = context.fs;
    CleanDefaultEntry handler(context);
    const auto cancelled = [&context] { return context.state.CancelRequested; };
    for (const std::string& trash : fs.DriveTrashFolders()) {
        if (cancelled()) return;
        WalkTrash(context, root, rootPath, trash, false, handler);
    }
    if (const std::string homeTrash = fs.HomeTrashBeneath(root); !homeTrash.empty()) {
        if (cancelled()) return;
        WalkTrash(context, root, rootPath, homeTrash, true, handler);
    }
    for (const char* variable : {"TEMP", "TMP"}) {
        // A relative value would name a folder that depends on where the program
        // was started: it is skipped like an empty one.
        const char* value = std::getenv(variable);
        if (value == nullptr || *value != '/' || cancelled()) continue;
        const std::string folder(value);
        if (const std::string reason = ReasonToSkipTemporary(fs, folder, rootStat, rootPath);
            !reason.empty()) {
            context.state.SkippedLocations.push_back(std::string(variable) + "=" + folder +
                                                     " was not emptied: " + reason + ".");
            continue;
        }
        NoteWalk(context.state, WalkTree(fs, RootOf(folder), handler));
    }
}

void DisposeLog(const CleanRunState& state, ReportMode report, RunDisplay& display,
                LogPlace& place) {
    if (state.LogPath.empty()) return;
    if (report == ReportMode::Disabled) {
        const std::string name(kReportLogName);
        place.fs.RemoveFile(place.folder, name.c_str(), place.identity, false);
    } else if (report == ReportMode::View) {
        display.OpenInViewer(state.LogPath);
    }
}

RunOutcome Run(const CleanOptions& options, RunDisplay& display, CleanRunState& state,
               FileSystem& fs) {
    const std::string drive = options.Drive();
    if (drive.empty()) return RunOutcome::NoDrive;
    const std::string rootPath = RootOf(drive);
    DirHandle root;
    EntryStat rootStat;
    if (fs.OpenRoot(rootPath, root, rootStat)) return RunOutcome::NoDrive;
    struct CloseRoot {
        FileSystem& fs;
        DirHandle dir;
        ~CloseRoot() { fs.Close(dir); }
    } closeRoot{fs, root};

    display.SetBusyCursor(true);
    ResetRunState(state);

    DriveSpace space;
    state.UsedKBytes = !fs.QuerySpace(rootPath, space) && space.usedKBytes >= kSmallestUsedKBytes
                           ? space.usedKBytes
                           : kFallbackUsedKBytes;

    LogPlace logPlace{fs, {}, false, {}};
    OpenReportLog(root, rootPath, state, logPlace);

    RunContext context{fs, options, display, state};
    if (options.CleanDefault()) {
        CleanDefaultLocations(context, root, rootPath, rootStat);
        display.StepProgress();
    }

    state.StartClock = NowMilliseconds();
    // A Cancel during the default locations ends the run before the main pass.
    if (!state.CancelRequested) {
        CleanFoundEntry handler(context);
        NoteWalk(state, WalkTree(fs, root, rootPath, handler));
    }
    state.EndClock = NowMilliseconds();
    state.ReportLog.Close();

    if (state.CancelRequested) {
        display.ShowCancelled(kCancelText, kCancelTitle);
    } else {
        display.SetProgressPosition(display.ProgressMaximum());
    }
    display.SetBusyCursor(false);

    const ReportMode report = options.Report();
    display.SetInstructions(FormatSummary(drive, state));
    if (const std::string notes = FormatRunNotes(state, report); !notes.empty())
        display.AppendInstructions(notes);
    DisposeLog(state, report, display, logPlace);

    if (state.CancelRequested) return RunOutcome::Cancelled;
    return state.CutShort == WalkDone && !state.Failures.unreachable ? RunOutcome::Finished
                                                                     : RunOutcome::Incomplete;
}

}  // namespace

RunOutcome RunCleanup(const CleanOptions& options, RunDisplay& display, CleanRunState& state,
                      FileSystem& fs) {
    try {
        return Run(options, display, state, fs);
    } catch (const std::bad_alloc&) {
        // Only the run's few short strings can get here; the walks catch their own.
        state.ReportLog.Close();
        display.SetBusyCursor(false);
        return RunOutcome::Incomplete;
    }
}

std::string RootOf(std::string_view drive) {
    std::string root(drive);
    if (root.empty() || root.back() != '/') root.push_back('/');
    return root;
}

std::string FormatElapsed(std::int64_t seconds) {
    if (seconds <= 60) return std::to_string(seconds) + " secs";
    return std::to_string(seconds / 60) + " mins " + std::to_string(seconds % 60) + " secs";
}

std::string FormatSummary(std::string_view drive, const CleanRunState& state) {
    std::string text = "Sweepkin has finished the clean-up\n\n";
    text.append("Report on drive ");
    AppendEscaped(text, drive);
    text.append("\n");
    text.append(68, '-').append("\n");
    const auto line = [&text](std::string_view label, std::int64_t value) {
        text.append("  ").append(label).append(": ").append(std::to_string(value)).append("\n");
    };
    line("Processed Files", state.ProcessedFiles);
    line("KBytes Processed", state.KBytesProcessed);
    line("Cleaned Files", state.CleanedFiles);
    line("KBytes Freed", state.BytesFreed >> 10);
    line("Errors Found", state.ErrorsFound);
    text.append("  Elapsed Time: ")
        .append(FormatElapsed((state.EndClock - state.StartClock) / 1000));
    return text;
}

namespace {

std::string CountOf(std::int64_t count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

std::string_view SampleLabel(RunFailures::Kind kind) {
    switch (kind) {
        case RunFailures::Kind::Examine:
            return "not examined";
        case RunFailures::Kind::Enter:
            return "not entered";
        case RunFailures::Kind::Remove:
            return "not removed";
    }
    return {};
}

void AppendFailures(std::string& notes, const RunFailures& failures) {
    if (!failures.Any()) return;
    std::vector<std::string> parts;
    if (failures.unexamined > 0)
        parts.push_back(CountOf(failures.unexamined, "entry could not be examined",
                                "entries could not be examined"));
    if (failures.notEntered > 0)
        parts.push_back(
            CountOf(failures.notEntered, "folder was not entered", "folders were not entered"));
    if (failures.notRemoved > 0)
        parts.push_back(CountOf(failures.notRemoved, "removal failed", "removals failed"));
    notes.append("\n\nNot everything could be handled: ");
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) notes.append(i + 1 == parts.size() ? " and " : ", ");
        notes.append(parts[i]);
    }
    notes.append(failures.first.size() == 1 ? ". It was:" : ". The first of them:");
    for (const RunFailures::Sample& sample : failures.first) {
        notes.append("\n  ").append(SampleLabel(sample.kind)).append(": ");
        AppendEscaped(notes, sample.path);
        notes.append(" (").append(sample.cause.message()).append(")");
    }
}

}  // namespace

std::string FormatRunNotes(const CleanRunState& state, ReportMode report) {
    std::string notes;
    if (state.CutShort == WalkListFull) {
        notes.append(
            "\n\nThe walk was incomplete: more than 4000 folders were waiting to be "
            "walked, so part of the drive was not looked at.");
    } else if (state.CutShort == WalkNoMemory) {
        notes.append(
            "\n\nThe walk was incomplete: memory ran out, so part of the drive was "
            "not looked at.");
    } else if (state.Failures.unreachable) {
        notes.append(
            "\n\nThe walk was incomplete: some folders could not be reached (too deep, or "
            "out of resources), so part of the drive was not looked at.");
    }
    AppendFailures(notes, state.Failures);
    for (const std::string& skipped : state.SkippedLocations) {
        notes.append("\n\n");
        AppendEscaped(notes, skipped);
    }
    if (report != ReportMode::Disabled) {
        if (state.LogPath.empty()) {
            notes.append("\n\nNo report log could be created; the run went on without one.");
        } else if (!state.LogAtRoot) {
            notes.append(
                "\n\nThe report log could not be created at the root of the drive; it is at ");
            AppendEscaped(notes, state.LogPath);
        }
    }
    return notes;
}

}  // namespace sweepkin
