// sweepkin-run: one clean-up from a terminal or a scheduler, with the wizard's
// engine and the wizard's saved choices; its options override each choice. How its
// pieces fit: the command line is parsed apart from running (arguments.h), the
// saved drive is checked against today's drive list (saved_choices.h), and the run
// reports to a terminal observer with Ctrl-C as Cancel (terminal_display.h).
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/cleanup.h"
#include "engine/report_log.h"
#include "engine/restore.h"
#include "engine/run_history.h"
#include "engine/text.h"
#include "engine/translate.h"
#include "runner/arguments.h"
#include "runner/json_report.h"
#include "runner/platform.h"
#include "runner/saved_choices.h"
#ifndef _WIN32
#include "runner/schedule.h"
#endif
#include "runner/terminal_display.h"
#include "sweepkin/version.h"

namespace sweepkin {
namespace {

enum ExitStatus {
    ExitFinished = 0,
    ExitCancelled = 1,
    ExitBadArguments = 2,
    ExitIncomplete = 3,
    ExitNotScheduled = 4,
};

// In English; shown through TranslatedText("Runner", kHelp).
constexpr std::string_view kHelp = SWEEPKIN_TEXT(
    "Runner",
    "Removes junk files from one drive, as the Sweepkin wizard does, with the choices\n"
    "the wizard saved in Sweepkin.ini; each option overrides one of them.\n"
    "\n"
    "  --drive DIR          the directory to clean, usually a mount point; the walk\n"
    "                       stays on its file system and the log goes to DIR/Sweepkin.log\n"
    "  --kinds LIST         comma list of temporary, unneeded, installation\n"
    "  --level 0-3          0 only lists; 1 and 3 also remove read-only files, 2 does not\n"
    "  --preview            the same as --level 0\n"
    "  --default            first empty the trash folders and $TEMP and $TMP\n"
    "  --no-default         leave them alone\n"
    "  --report MODE        disabled (log removed after the run), create, or view\n"
    "                       (opened with xdg-open)\n"
    "  --server             low priority, yielding the processor as it goes\n"
    "  --quiet              no progress line on standard error\n"
    "  --list-drives        print the drive list: index, text and type\n"
    "  --json FILE          also write the run as JSON Lines to FILE (- for standard\n"
    "                       output; the summary then goes to standard error)\n"
    "  --apply FILE         remove exactly the entries that the JSON report of a listing\n"
    "                       run (--preview --json FILE) lists, each checked again first;\n"
    "                       needs --level 1-3, takes drive and kinds from the report\n"
    "  --to-trash           move what the level would remove into the drive's trash\n"
    "                       (ROOT/.Trash-UID, or the home trash on the home's drive)\n"
    "                       instead of removing it; a file manager or --restore puts it\n"
    "                       back. The wizard's saved trash choice turns this on too\n"
    "  --keep PATTERN       keep what matches PATTERN, beside the saved keep list:\n"
    "                       never selected, and a folder never entered. PATTERN is a\n"
    "                       full path; * stands for part of a name, ** for any folders\n"
    "  --restore FILE       put back every entry that the JSON report of a run to the\n"
    "                       trash (--to-trash --json FILE) moved and that is still\n"
    "                       there, never over an existing name\n"
    "  --restore-parents    with --restore, make folders removed meanwhile again\n"
    "  --mount-table FILE   read the drive list from FILE, not /proc/self/mountinfo\n"
    "  --schedule WHEN      daily, weekly or monthly: run with the saved choices on the\n"
    "                       saved drive from now on (a systemd user timer); off: no more\n"
    "  --help, --version\n"
    "\n"
    "Exit status: 0 finished, 1 cancelled (Ctrl-C), 2 bad arguments, 3 walk incomplete\n"
    "(with --restore: some entries stayed in the trash), 4 not scheduled (no systemd\n"
    "user manager, or systemctl failed).\n");

// In English; shown through TranslatedText("Runner", kUndoHelp), after the options.
constexpr std::string_view kUndoHelp = SWEEPKIN_TEXT(
    "Runner",
    "Undo: every run to the trash keeps its JSON report in $XDG_STATE_HOME/sweepkin/runs/\n"
    "(by default ~/.local/state/sweepkin/runs/; the last 20 runs).\n"
    "  --restore last       put back what the newest of them moved\n"
    "  --trash-days N       empty from the trash folders only what went there more than\n"
    "                       N days ago (0: all of it); Options/TrashDays in Sweepkin.ini\n"
    "                       holds the saved choice, 7 unless set there\n");

int Refuse(const std::string& message) {
    const std::string_view usage = TranslatedText("Runner", kRunnerUsage);
    std::fprintf(stderr, "%s\n%.*s", message.c_str(), static_cast<int>(usage.size()), usage.data());
    return ExitBadArguments;
}

// One of the runner's own messages: its name, then the text with %1... filled in.
std::string Message(std::string_view text, std::initializer_list<std::string_view> args = {}) {
    return "sweepkin-run: " + FormatText(text, args);
}

// Paths come from the user, the mount table or the settings file: shown escaped, as
// in the report log, so that none can write control sequences to the terminal.
std::string Quoted(std::string_view path) {
    std::string quoted = "'";
    AppendEscaped(quoted, path);
    quoted += '\'';
    return quoted;
}

#ifndef _WIN32
// --schedule: writes or removes the user's timer and service (schedule.h).
int Schedule(const ScheduleRequest& request) {
    if (!request.error.empty()) return Refuse(request.error);
    DriveSources sources;
    if (request.mountTable) {
        sources.probeDevices = false;
        if (const std::string refusal = OpenMountTable(*request.mountTable, sources);
            !refusal.empty())
            return Refuse(refusal);
    }
    const ScheduleOutcome outcome = ApplySchedule(request.frequency, LoadSavedChoices(), sources);
    if (outcome.status == ScheduleStatus::Done) {
        std::printf("%s\n", outcome.message.c_str());
        return ExitFinished;
    }
    std::fprintf(stderr, "%s\n", outcome.message.c_str());
    return outcome.status == ScheduleStatus::Refused ? ExitBadArguments : ExitNotScheduled;
}
#endif

// Whether `path` is, or would become, a report log of a run on `drive`: the one at
// its root or the one in the state folder where a root that cannot be written sends
// it. The same file by identity, or, before it exists, the same name in the same
// folder, however spelt.
bool NamesTheLog(const std::string& path, const std::string& drive) {
    if (path == "-") return false;
    namespace fs = std::filesystem;
    const std::string state = SystemFileSystem().UserStateFolder();
    for (const std::string& folder : {drive, state}) {
        if (folder.empty()) continue;
        const fs::path log = fs::path(folder) / kReportLogName;
        std::error_code error;
        if (fs::equivalent(path, log, error) && !error) return true;
        const fs::path given(path);
        const fs::path parent = given.has_parent_path() ? given.parent_path() : fs::path(".");
        error.clear();
        if (given.filename() == log.filename() && fs::equivalent(parent, folder, error) && !error)
            return true;
    }
    return false;
}

int Main(int argc, char** argv) {
    const std::vector<std::string> arguments = CommandLineArguments(argc, argv);
    std::vector<std::string_view> args(arguments.begin(), arguments.end());
#ifndef _WIN32
    if (const ScheduleRequest schedule = ParseScheduleRequest(args); schedule.asked)
        return Schedule(schedule);
#endif
    const ParsedArguments parsed = ParseRunnerArguments(args);
    if (!parsed.error.empty()) return Refuse(parsed.error);
    const RunnerArguments& a = parsed.arguments;
    if (a.help) {
        const std::string_view usage = TranslatedText("Runner", kRunnerUsage);
        const std::string_view help = TranslatedText("Runner", kHelp);
        const std::string_view undo = TranslatedText("Runner", kUndoHelp);
        std::printf("%.*s\n%.*s\n%.*s\n%s", static_cast<int>(usage.size()), usage.data(),
                    static_cast<int>(help.size()), help.data(), static_cast<int>(undo.size()),
                    undo.data(), KeepListHelp().c_str());
        return ExitFinished;
    }
    if (a.version) {
        std::printf("sweepkin-run " SWEEPKIN_VERSION "\n");
        return ExitFinished;
    }

    if (a.restore) {
        std::string report = *a.restore;
        if (report == "last") {
            FileSystem& fs = SystemFileSystem();
            if (const std::error_code error = NewestRunReport(fs, report))
                return Refuse(Message(
                    Translated("Runner", "no report of a run to the trash to put back in %1: %2"),
                    {Quoted(RunsFolder(fs)), error.message()}));
            std::printf("%s\n", FormatText(Translated("Runner", "The newest run to the trash: %1"),
                                           {Quoted(report)})
                                    .c_str());
        }
        const RestoreOutcome restored =
            RestoreFromReport(report, {.makeFolders = a.restoreParents, .commandLineHints = true});
        if (restored.status == RestoreStatus::Refused)
            return Refuse("sweepkin-run: " + restored.summary);
        std::printf("%s\n", restored.summary.c_str());
        return restored.status == RestoreStatus::AllBack ? ExitFinished : ExitIncomplete;
    }

    DriveSources sources;
    if (a.mountTable) {
        sources.probeDevices = false;  // a table from elsewhere names no device of ours
        if (const std::string refusal = OpenMountTable(*a.mountTable, sources); !refusal.empty())
            return Refuse(refusal);
    }
    if (a.listDrives) {
        const std::vector<DriveEntry> drives = ListDrives(sources);
        for (std::size_t i = 0; i < drives.size(); ++i) {
            const std::string_view type = DriveTypeName(drives[i].type);
            std::printf("%zu %s %.*s\n", i, drives[i].text.c_str(), static_cast<int>(type.size()),
                        type.data());
        }
        return ExitFinished;
    }

    const Choices choices = LoadSavedChoices();
    OptionValues values = RunValues(choices);
    JsonPlan plan;
    if (a.apply) {
        // The plan names its drive and its kinds; nothing else may stand in for them.
        if (!plan.Open(*a.apply))
            return Refuse(
                Message(Translated("Runner", "the plan %1 %2"), {Quoted(*a.apply), plan.Error()}));
        const JsonRunLine& listing = plan.Run();
        if (listing.level != 0)
            return Refuse(
                Message(Translated("Runner",
                                   "the plan %1 is the report of a removing run, not of a listing"),
                        {Quoted(*a.apply)}));
        if (a.drive && *a.drive != listing.drive)
            return Refuse(Message(Translated("Runner", "the plan %1 lists drive %2, not %3"),
                                  {Quoted(*a.apply), Quoted(listing.drive), Quoted(*a.drive)}));
        values.drive = listing.drive;
        values.temporary = listing.temporary;
        values.unneeded = listing.unneeded;
        values.installation = listing.installation;
        values.cleanDefault = false;
    } else if (a.drive) {
        values.drive = *a.drive;
    } else {
        const SavedDrive saved = ResolveSavedDrive(choices.drive, sources);
        if (!saved.error.empty()) return Refuse(saved.error);
        values.drive = saved.drive;
    }
    if (a.kinds) {
        values.temporary = a.kinds->temporary;
        values.unneeded = a.kinds->unneeded;
        values.installation = a.kinds->installation;
    }
    if (a.level) values.aggressiveness = *a.level;
    if (a.cleanDefault) values.cleanDefault = *a.cleanDefault;
    if (a.report) values.report = *a.report;
    if (a.server) values.serverMode = *a.server;
    if (a.toTrash) values.toTrash = true;
    if (a.trashDays) values.trashDays = *a.trashDays;
    values.keep.insert(values.keep.end(), a.keep.begin(), a.keep.end());
    if (a.toTrash && values.aggressiveness == 0)
        return Refuse(Message(Translated("Runner",
                                         "--to-trash moves what a run removes, and the saved "
                                         "level 0 only lists; give --level 1, 2 or 3")));

    if (values.drive.empty())
        return Refuse(Message(Translated("Runner", "no drive to clean: --drive is empty")));

    if (!IsDirectory(values.drive))
        return Refuse(Message(Translated("Runner", "not a directory: %1"), {Quoted(values.drive)}));

    JsonOutput json;
    if (a.json && NamesTheLog(*a.json, values.drive))
        return Refuse(Message(Translated("Runner",
                                         "the JSON report %1 would take the report log's place; "
                                         "name another file"),
                              {Quoted(*a.json)}));
    if (a.json) {
        if (const std::error_code error = json.Open(*a.json))
            return Refuse(Message(Translated("Runner", "cannot write the JSON report %1: %2"),
                                  {Quoted(*a.json), error.message()}));
    }

    if (values.serverMode) LowerPriority();
    TerminalDisplay display(!a.quiet && StandardErrorIsTerminal());
    std::optional<JsonReport> jsonReport;
    if (json.File() != nullptr)
        jsonReport.emplace(json.File(), json.Identity(), JsonRunLineOf(values, sources), display);
    RunObserver& shown = jsonReport ? static_cast<RunObserver&>(*jsonReport) : display;
    // A run to the trash keeps its own report too, for --restore last, beside the one
    // --json asked for.
    std::optional<KeptRunReport> kept;
    if (values.toTrash && values.aggressiveness > 0)
        kept.emplace(SystemFileSystem(), JsonRunLineOf(values, sources), shown);
    RunObserver& observer = kept ? static_cast<RunObserver&>(*kept) : shown;
    CancelToken cancel;
    TerminalDisplay::CatchInterrupts(cancel);
    RunReport report;
    const FixedOptions options(values);
    const RunOutcome outcome = a.apply ? ApplyPlan(options, plan, observer, cancel, report)
                                       : RunCleanup(options, observer, cancel, report);
    display.ClearLine();
    // With the JSON report on standard output, the summary goes to standard error.
    std::fprintf(json.ToStandardOutput() ? stderr : stdout, "%s\n", display.Summary().c_str());
    // A report that lost lines says less than the run did: the run was not the whole
    // of what a script reading it sees.
    const std::int64_t lost = jsonReport ? jsonReport->LostLines() : 0;
    if (lost > 0)
        std::fprintf(stderr, "%s\n",
                     Message(lost == 1 ? Translated("Runner",
                                                    "1 line of the JSON report could not be "
                                                    "written; the report is incomplete")
                                       : Translated("Runner",
                                                    "%1 lines of the JSON report could not be "
                                                    "written; the report is incomplete"),
                             {std::to_string(lost)})
                         .c_str());
    switch (outcome) {
        case RunOutcome::Finished:
            return lost > 0 ? ExitIncomplete : ExitFinished;
        case RunOutcome::Cancelled:
            return ExitCancelled;
        case RunOutcome::Incomplete:
            return ExitIncomplete;
        case RunOutcome::NoDrive:
            break;
    }
    return Refuse(Message(Translated("Runner", "cannot open %1"), {Quoted(values.drive)}));
}

}  // namespace
}  // namespace sweepkin

int main(int argc, char** argv) {
    return sweepkin::Main(argc, argv);
}
