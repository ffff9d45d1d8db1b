#include "engine/cleanup.h"

#include <chrono>
#include <cstdlib>
#include <new>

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
// cleaning "/", a read-only medium), to the user's state folder; else nowhere.
void OpenReportLog(DirHandle root, const std::string& rootPath, CleanRunState& state,
                   LogPlace& place) {
    const std::string name(kReportLogName);
    if (std::FILE* file = place.fs.CreateTextFile(root, name.c_str(), place.identity)) {
        place.folder = root;
        state.ReportLog.Open(file, place.identity);
        state.LogPath = rootPath + name;
        state.LogAtRoot = true;
        return;
    }
    const std::string folder = place.fs.UserStateFolder();
    DirHandle dir;
    if (folder.empty() || !place.fs.OpenOrCreateFolder(folder, dir)) return;
    std::FILE* file = place.fs.CreateTextFile(dir, name.c_str(), place.identity);
    if (file == nullptr) {
        place.fs.Close(dir);
        return;
    }
    place.folder = dir;
    place.ownsFolder = true;
    state.ReportLog.Open(file, place.identity);
    state.LogPath = RootOf(folder) + name;
}

void WalkFolder(RunContext& context, const std::string& path, WalkHandler& handler) {
    NoteWalk(context.state, WalkTree(context.fs, RootOf(path), handler));
}

// The trash folders of the drive, the user's trash when it lies on the drive, and the
// folders named by TEMP and TMP: everything in them goes, without selection.
void CleanDefaultLocations(RunContext& context, DirHandle root, const std::string& rootPath,
                           const EntryStat& rootStat) {
    FileSystem& fs = context.fs;
    CleanDefaultEntry handler(context);
    for (const std::string& trash : fs.DriveTrashFolders()) {
        // Opened beneath the root, so a trash folder swapped for a link leads nowhere.
        DirHandle dir;
        if (!fs.OpenBeneath(root, trash.c_str(), dir)) continue;
        NoteWalk(context.state, WalkTree(fs, dir, RootOf(rootPath + trash), handler));
        fs.Close(dir);
    }
    if (const std::string homeTrash = fs.HomeTrashFolder(); !homeTrash.empty()) {
        DirHandle dir;
        EntryStat stat;
        if (fs.OpenRoot(homeTrash, dir, stat)) {
            if (stat.device == rootStat.device)
                NoteWalk(context.state, WalkTree(fs, dir, RootOf(homeTrash), handler));
            fs.Close(dir);
        }
    }
    for (const char* variable : {"TEMP", "TMP"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') WalkFolder(context, value, handler);
    }
}

void DisposeLog(const CleanRunState& state, ReportMode report, RunDisplay& display,
                LogPlace& place) {
    if (state.LogPath.empty()) return;
    if (report == ReportMode::Disabled) {
        const std::string name(kReportLogName);
        place.fs.RemoveFile(place.folder, name.c_str(), place.identity);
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
    if (!fs.OpenRoot(rootPath, root, rootStat)) return RunOutcome::NoDrive;
    struct CloseRoot {
        FileSystem& fs;
        DirHandle dir;
        ~CloseRoot() { fs.Close(dir); }
    } closeRoot{fs, root};

    display.SetBusyCursor(true);
    ResetRunState(state);

    DriveSpace space;
    state.UsedKBytes = fs.QuerySpace(rootPath, space) && space.usedKBytes >= kSmallestUsedKBytes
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
    CleanFoundEntry handler(context);
    NoteWalk(state, WalkTree(fs, root, rootPath, handler));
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
    return state.CutShort == WalkDone ? RunOutcome::Finished : RunOutcome::Incomplete;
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
    text.append("Report on drive ").append(drive).append("\n");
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
    }
    if (report != ReportMode::Disabled) {
        if (state.LogPath.empty()) {
            notes.append("\n\nNo report log could be created; the run went on without one.");
        } else if (!state.LogAtRoot) {
            notes
                .append(
                    "\n\nThe report log could not be created at the root of the drive; "
                    "it is at ")
                .append(state.LogPath);
        }
    }
    return notes;
}

}  // namespace sweepkin
