// sweepkin-run: one clean-up from a terminal or a scheduler, with the wizard's
// engine and the wizard's saved choices; its options override each choice. How its
// pieces fit: the command line is parsed apart from running (arguments.h), the
// run's values are decided from it, the saved choices and a plan by one function
// that reads nothing itself (run_values.h), and the run reports to a terminal
// observer with Ctrl-C as Cancel (terminal_display.h). Main reads, decides, acts.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/cleanup.h"
#include "engine/report_log.h"
#include "engine/restore.h"
#include "engine/run_history.h"
#include "engine/text.h"
#include "engine/translate.h"
#include "runner/arguments.h"
#include "runner/json_report.h"
#include "runner/metrics.h"
#include "runner/platform.h"
#include "runner/run_values.h"
#ifndef _WIN32
#include "runner/privileged.h"
#include "runner/schedule.h"
#endif
#include "runner/terminal_display.h"
#include "sweepkin/version.h"

namespace sweepkin {
namespace {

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
    "  --default            first empty the trash folders and $TEMP and $TMP, and take\n"
    "                       old cached files (the cache folder, tagged caches)\n"
    "  --no-default         leave them alone\n"
    "  --cache-days N       cached files go when nothing in their cache entry changed for\n"
    "                       N days (0: all); Options/CacheDays in Sweepkin.ini holds the\n"
    "                       saved choice, 7 unless set there\n"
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

// In English; shown through TranslatedText("Runner", kMonitoringHelp), after the
// undo part.
constexpr std::string_view kMonitoringHelp = SWEEPKIN_TEXT(
    "Runner",
    "Monitoring:\n"
    "  --metrics FILE       when the run ends, write its figures to FILE for the textfile\n"
    "                       collector of node_exporter (Prometheus text format: last\n"
    "                       success, duration, entries processed, removed, listed, failed\n"
    "                       and kept, bytes freed), replaced whole and readable by all;\n"
    "                       the counters go on from the file before\n"
    "  --schedule WHEN --metrics FILE\n"
    "                       every scheduled run writes FILE (an absolute path)\n");

// A command line that cannot be read: the reason and the synopsis.
int RefuseUsage(const std::string& message) {
    const std::string_view usage = TranslatedText("Runner", kRunnerUsage);
    std::fprintf(stderr, "%s\n%.*s", message.c_str(), static_cast<int>(usage.size()), usage.data());
    return ExitBadArguments;
}

// Anything else refused: the reason on one line, and where the options are told.
int Refuse(const std::string& message) {
    const std::string_view help =
        Translated("Runner", "Try 'sweepkin-run --help' for more information.");
    std::fprintf(stderr, "%s\n%.*s\n", message.c_str(), static_cast<int>(help.size()), help.data());
    return ExitBadArguments;
}

// The drive list comes from the system, or from the mount table the user named;
// returns the refusal, empty when the list can be read.
std::string ReadDriveSources(const std::optional<std::string>& mountTable, DriveSources& sources) {
    if (!mountTable) return {};
    sources.probeDevices = false;  // a table from elsewhere names no device of ours
    return OpenMountTable(*mountTable, sources);
}

#ifndef _WIN32
// --schedule: writes or removes the user's timer and service (schedule.h).
int Schedule(const ScheduleRequest& request) {
    if (!request.error.empty()) return RefuseUsage(request.error);
    DriveSources sources;
    if (const std::string refusal = ReadDriveSources(request.mountTable, sources); !refusal.empty())
        return Refuse(refusal);
    const ScheduleOutcome outcome = ApplySchedule(request, LoadSavedChoices(), sources);
    if (outcome.status == ScheduleStatus::Done) {
        std::printf("%s\n", outcome.message.c_str());
        return ExitFinished;
    }
    std::fprintf(stderr, "%s\n", outcome.message.c_str());
    return outcome.status == ScheduleStatus::Refused ? ExitBadArguments : ExitNotScheduled;
}
#endif

// Whether `path` names the file `name` in `folder`: the same file by identity, or,
// before it exists, the same name in the same folder, however spelt.
bool NamesFileIn(const std::string& path, const std::string& folder, const std::string& name) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (fs::equivalent(path, fs::path(folder) / name, error) && !error) return true;
    const fs::path given(path);
    const fs::path parent = given.has_parent_path() ? given.parent_path() : fs::path(".");
    error.clear();
    return given.filename() == name && fs::equivalent(parent, folder, error) && !error;
}

// Whether `path` is, or would become, a report log of a run on `drive`: the one at
// its root or the one in the state folder where a root that cannot be written sends
// it.
bool NamesTheLog(const std::string& path, const std::string& drive) {
    if (path == "-") return false;
    const std::string state = SystemFileSystem().UserStateFolder();
    for (const std::string& folder : {drive, state}) {
        if (!folder.empty() && NamesFileIn(path, folder, std::string(kReportLogName))) return true;
    }
    return false;
}

// Checks the --metrics file, if asked for, before the run, as far as can be told
// before it is written: a name in a folder there is, in no other report's place.
// Returns the refusal, empty when there is none.
std::string CheckMetricsFile(const RunnerArguments& a, const std::string& drive) {
    if (!a.metrics) return {};
    const FolderAndName at = SplitFolderAndName(*a.metrics);
    if (at.name.empty() || !IsDirectory(at.folder))
        return RunnerMessage(Translated("Runner",
                                        "cannot write the metrics file %1: it needs a file name "
                                        "in a folder that exists"),
                             {QuotedPath(*a.metrics)});
    const bool json = a.json && *a.json != "-" &&
                      NamesFileIn(*a.metrics, SplitFolderAndName(*a.json).folder,
                                  SplitFolderAndName(*a.json).name);
    if (json || NamesTheLog(*a.metrics, drive))
        return RunnerMessage(Translated("Runner",
                                        "the metrics file %1 would take the place of the report "
                                        "log or the JSON report; name another file"),
                             {QuotedPath(*a.metrics)});
    return {};
}

// Writes the --metrics file, if asked for, at the end of the run; false, said on
// standard error, when it cannot be written.
bool WriteMetrics(const std::optional<std::string>& path, const RunReport& report,
                  std::chrono::steady_clock::time_point started, bool refused = false) {
    if (!path) return true;
    const auto elapsed = std::chrono::steady_clock::now() - started;
    const MetricsRun run{.endedAt = std::chrono::duration_cast<std::chrono::seconds>(
                                        std::chrono::system_clock::now().time_since_epoch())
                                        .count(),
                         .durationMilliseconds =
                             std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count(),
                         .refused = refused};
    const std::error_code error = WriteMetricsFile(*path, report, run);
    if (!error) return true;
    std::fprintf(stderr, "%s\n",
                 RunnerMessage(Translated("Runner", "cannot write the metrics file %1: %2"),
                               {QuotedPath(*path), error.message()})
                     .c_str());
    return false;
}

// Refuses a run whose options were read. With --metrics the file says so, for the
// drive as far as it is known, so that the last run's result does not stand for this
// one; a metrics file that is itself refused is left alone.
int RefuseRun(const RunnerArguments& a, const std::string& drive, const std::string& message,
              std::chrono::steady_clock::time_point started) {
    Refuse(message);
    if (a.metrics && CheckMetricsFile(a, drive).empty()) {
        RunReport report;
        report.drive = drive;
        WriteMetrics(a.metrics, report, started, true);
    }
    return ExitBadArguments;
}

int ShowHelp() {
    const std::string_view usage = TranslatedText("Runner", kRunnerUsage);
    const std::string_view help = TranslatedText("Runner", kHelp);
    const std::string_view undo = TranslatedText("Runner", kUndoHelp);
    const std::string_view monitoring = TranslatedText("Runner", kMonitoringHelp);
    std::printf("%.*s\n%.*s\n%.*s\n%.*s\n%s", static_cast<int>(usage.size()), usage.data(),
                static_cast<int>(help.size()), help.data(), static_cast<int>(undo.size()),
                undo.data(), static_cast<int>(monitoring.size()), monitoring.data(),
                KeepListHelp().c_str());
    return ExitFinished;
}

// --restore FILE or --restore last: puts back what a run to the trash moved.
int Restore(const RunnerArguments& a) {
    std::string report = *a.restore;
    if (report == "last") {
        FileSystem& fs = SystemFileSystem();
        if (const std::error_code error = NewestRunReport(fs, report))
            return Refuse(RunnerMessage(
                Translated("Runner", "no report of a run to the trash to put back in %1: %2"),
                {QuotedPath(RunsFolder(fs)), error.message()}));
        std::printf("%s\n", FormatText(Translated("Runner", "The newest run to the trash: %1"),
                                       {QuotedPath(report)})
                                .c_str());
    }
    const RestoreOutcome restored =
        RestoreFromReport(report, {.makeFolders = a.restoreParents, .commandLineHints = true});
    if (restored.status == RestoreStatus::Refused)
        return Refuse("sweepkin-run: " + restored.summary);
    std::printf("%s\n", restored.summary.c_str());
    return restored.status == RestoreStatus::AllBack ? ExitFinished : ExitIncomplete;
}

int PrintDriveList(const DriveSources& sources) {
    const std::vector<DriveEntry> drives = ListDrives(sources);
    for (std::size_t i = 0; i < drives.size(); ++i) {
        const std::string_view type = DriveTypeName(drives[i].type);
        std::printf("%zu %s %.*s\n", i, drives[i].text.c_str(), static_cast<int>(type.size()),
                    type.data());
    }
    return ExitFinished;
}

// Opens the --json report, if asked for, for a run on `drive`; returns the refusal,
// empty when there is none to write or it can be written.
std::string OpenJsonReport(const std::optional<std::string>& path, const std::string& drive,
                           JsonOutput& json) {
    if (!path) return {};
    if (NamesTheLog(*path, drive))
        return RunnerMessage(Translated("Runner",
                                        "the JSON report %1 would take the report log's place; "
                                        "name another file"),
                             {QuotedPath(*path)});
    if (const std::error_code error = json.Open(*path)) {
        // What the system says of a FIFO opened without waiting ("No such device or
        // address") names no cause a user would look for.
        if (error == std::errc::no_such_device_or_address)
            return RunnerMessage(Translated("Runner",
                                            "cannot write the JSON report %1: it is a FIFO that "
                                            "nobody reads; start its reader first"),
                                 {QuotedPath(*path)});
        return RunnerMessage(Translated("Runner", "cannot write the JSON report %1: %2"),
                             {QuotedPath(*path), error.message()});
    }
    return {};
}

// The run itself, once every check has passed, and what it says and returns.
int RunWith(const OptionValues& values, const RunnerArguments& a, JsonPlan& plan,
            const DriveSources& sources, const JsonOutput& json) {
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
    const auto started = std::chrono::steady_clock::now();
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
    SayLostLines(lost);
    // Like a report that lost lines, metrics that could not be written leave the run
    // short of what a watcher sees.
    const bool metricsWritten = WriteMetrics(a.metrics, report, started);
    if (const auto status = ExitStatusOf(outcome, lost > 0 || !metricsWritten)) return *status;
    return Refuse(
        RunnerMessage(Translated("Runner", "cannot open %1"), {QuotedPath(values.drive)}));
}

// A clean-up or an --apply run: reads what the decision needs, decides, checks the
// places the run will use, and runs.
int Clean(const RunnerArguments& a, std::chrono::steady_clock::time_point started) {
    const Choices choices = LoadSavedChoices();
    // The drive as far as it is known before the decision: the one the metrics of the
    // runs before were written for.
    std::string drive = a.drive                    ? *a.drive
                        : choices.drive.mountPoint ? *choices.drive.mountPoint
                                                   : std::string();
    const auto refuse = [&](const std::string& message) {
        return RefuseRun(a, drive, message, started);
    };
    DriveSources sources;
    if (const std::string refusal = ReadDriveSources(a.mountTable, sources); !refusal.empty())
        return refuse(refusal);
    JsonPlan plan;
    if (a.apply && !plan.Open(*a.apply))
        return refuse(RunnerMessage(Translated("Runner", "the plan %1 %2"),
                                    {QuotedPath(*a.apply), plan.Error()}));
    if (a.apply && !a.drive) drive = plan.Run().drive;
    const std::vector<DriveEntry> drives =
        ReadsDriveList(a, choices) ? ListDrives(sources) : std::vector<DriveEntry>();
    const std::variant<OptionValues, RunRefusal> decided =
        DecideRunValues({.arguments = a,
                         .choices = choices,
                         .plan = a.apply ? &plan.Run() : nullptr,
                         .drives = drives});
    if (const RunRefusal* refusal = std::get_if<RunRefusal>(&decided)) {
        refuse(refusal->message);
        return refusal->status;
    }
    const OptionValues& values = std::get<OptionValues>(decided);
    drive = values.drive;

    if (!IsDirectory(values.drive))
        return refuse(
            RunnerMessage(Translated("Runner", "not a directory: %1"), {QuotedPath(values.drive)}));
    if (const std::string refusal = CheckMetricsFile(a, values.drive); !refusal.empty())
        return Refuse(refusal);
    JsonOutput json;
    if (const std::string refusal = OpenJsonReport(a.json, values.drive, json); !refusal.empty())
        return refuse(refusal);
    return RunWith(values, a, plan, sources, json);
}

int Main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    // In every mode: a reader that goes away (a pipe to head, the wizard of a privileged
    // run) makes a failed write, which a run counts and stops acting on, rather than
    // the end of the process part way.
    IgnoreBrokenPipes();
    if (!StandardOutputIsOpen())
        return Refuse(RunnerMessage(Translated(
            "Runner", "standard output is closed; give the run one (>/dev/null to discard it)")));
    const std::vector<std::string> arguments = CommandLineArguments(argc, argv);
    std::vector<std::string_view> args(arguments.begin(), arguments.end());
#ifndef _WIN32
    // Through pkexec, as root, nothing but the privileged run (privileged.h).
    if (const std::string refusal = PkexecRefusal(args, std::getenv("PKEXEC_UID"));
        !refusal.empty() || (!args.empty() && args.front() == kPrivilegedRunOption))
        return PrivilegedRun(args);
    if (const ScheduleRequest schedule = ParseScheduleRequest(args); schedule.asked)
        return Schedule(schedule);
#endif
    const ParsedArguments parsed = ParseRunnerArguments(args);
    if (!parsed.error.empty()) return RefuseUsage(parsed.error);
    const RunnerArguments& a = parsed.arguments;
    if (a.help) return ShowHelp();
    if (a.version) {
        std::printf("sweepkin-run " SWEEPKIN_VERSION "\n");
        return ExitFinished;
    }
    // Only a run has figures to write; the option is not dropped without a word.
    if (a.metrics && (a.restore || a.listDrives))
        return RefuseUsage(RunnerMessage(Translated(
            "Runner", "--metrics goes with a run; leave it out with --restore and --list-drives")));
    if (a.restore) return Restore(a);

    if (a.listDrives) {
        DriveSources sources;
        if (const std::string refusal = ReadDriveSources(a.mountTable, sources); !refusal.empty())
            return Refuse(refusal);
        return PrintDriveList(sources);
    }
    return Clean(a, started);
}

}  // namespace
}  // namespace sweepkin

int main(int argc, char** argv) {
    return sweepkin::Main(argc, argv);
}
