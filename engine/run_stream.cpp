// The command comes first, then the stream's reader, then what the two tell once the
// process has ended. The reader is strict in the order of lines as in each line: a
// stream it cannot follow is broken, with the line that broke it, never guessed at.
#include "engine/run_stream.h"

#include <limits>
#include <new>

#include "engine/run_report.h"
#include "engine/runner_options.h"
#include "engine/summary.h"
#include "engine/translate.h"

#ifndef SWEEPKIN_INSTALLED_RUNNER
#error "engine/CMakeLists.txt names the installed runner"
#endif

namespace sweepkin {
namespace {

constexpr std::string_view kReportModeNames[] = {"disabled", "create", "view"};

std::int64_t Scaled(std::int64_t value, std::int64_t factor) {
    return value > std::numeric_limits<std::int64_t>::max() / factor
               ? std::numeric_limits<std::int64_t>::max()
               : value * factor;
}

}  // namespace

// ---- The command ----

PrivilegedRunCommand::PrivilegedRunCommand()
    : PrivilegedRunCommand(SWEEPKIN_INSTALLED_RUNNER, "pkexec") {}

PrivilegedRunCommand::PrivilegedRunCommand(std::string runner, std::string pkexec)
    : runner_(std::move(runner)), pkexec_(std::move(pkexec)) {}

std::string PrivilegedRunCommand::Problem(const CleanOptions& options) {
    if (options.ToTrash() && options.Aggressiveness() > 0)
        return std::string(Translated("RunStream",
                                      "A run as administrator removes files: what it moved to "
                                      "the trash would go to the administrator's trash, out of "
                                      "your reach. Turn off moving to the trash for this run."));
    if (options.CleanDefault())
        return std::string(Translated("RunStream",
                                      "A run as administrator does not empty the default "
                                      "locations: they are your own, so clean them in a run of "
                                      "your own."));
    if (options.Report() == ReportMode::View)
        return std::string(Translated("RunStream",
                                      "The report log of a run as administrator belongs to the "
                                      "administrator and cannot be opened for you: choose to "
                                      "create the log, or none."));
    if (!options.Temporary() && !options.Unneeded() && !options.Installation())
        return std::string(Translated("RunStream", "No kind of file is chosen."));
    for (const std::string& pattern : options.KeepPatterns()) {
        if (pattern.find_first_of(std::string_view("\n\0", 2)) != std::string::npos)
            return std::string(
                Translated("RunStream", "A keep pattern holds a line break; remove it."));
    }
    return {};
}

std::vector<std::string> PrivilegedRunCommand::Arguments(const CleanOptions& options,
                                                         const std::string& keepFile) const {
    std::string kinds;
    const std::pair<bool, const char*> chosen[] = {{options.Temporary(), "temporary"},
                                                   {options.Unneeded(), "unneeded"},
                                                   {options.Installation(), "installation"}};
    for (const auto& [on, name] : chosen) {
        if (!on) continue;
        if (!kinds.empty()) kinds += ',';
        kinds += name;
    }
    using Id = RunnerOptionId;
    const auto name = [](Id id) { return std::string(RunnerOptionName(id)); };
    std::vector<std::string> words = {
        pkexec_,
        runner_,
        std::string(kPrivilegedRunOption),
        name(Id::Drive),
        options.Drive(),
        name(Id::Kinds),
        kinds,
        name(Id::Level),
        std::to_string(options.Aggressiveness()),
        name(options.CleanDefault() ? Id::Default : Id::NoDefault),
        name(Id::Report),
        std::string(kReportModeNames[static_cast<int>(options.Report())])};
    // The run yields the processor as the wizard's own would.
    if (options.ServerMode()) words.push_back(name(Id::Server));
    // Choices a privileged run refuses are passed on all the same, for the runner to
    // refuse with its message: none is dropped without a word.
    if (options.ToTrash() && options.Aggressiveness() > 0) words.push_back(name(Id::ToTrash));
    if (!keepFile.empty()) {
        words.push_back(name(Id::KeepFile));
        words.push_back(keepFile);
    }
    return words;
}

std::string KeepFileText(const std::vector<std::string>& patterns) {
    std::string text;
    for (const std::string& pattern : patterns) text.append(pattern).push_back('\n');
    return text;
}

// ---- The stream ----

RunStreamReader::RunStreamReader(RunStreamObserver& observer, std::size_t longestLine)
    : observer_(observer), longestLine_(longestLine) {}

bool RunStreamReader::Fail(std::string error) {
    if (error_.empty()) error_ = std::move(error);
    pending_.clear();
    return false;
}

bool RunStreamReader::Feed(std::string_view bytes) {
    if (!error_.empty()) return false;
    try {
        while (!bytes.empty()) {
            const std::size_t feed = bytes.find('\n');
            const std::string_view piece = bytes.substr(0, feed);
            if (pending_.size() + piece.size() > longestLine_)
                return Fail(
                    FormatText(Translated("RunStream", "line %1 is longer than %2 bytes"),
                               {std::to_string(lineNumber_ + 1), std::to_string(longestLine_)}));
            if (feed == std::string_view::npos) {
                pending_.append(piece);
                return true;
            }
            bytes.remove_prefix(feed + 1);
            bool taken;
            if (pending_.empty()) {
                taken = TakeLine(piece);
            } else {
                pending_.append(piece);
                taken = TakeLine(pending_);
                pending_.clear();
            }
            if (!taken) return false;
        }
    } catch (const std::bad_alloc&) {
        return Fail(std::string(Translated("RunStream", "out of memory")));
    }
    return true;
}

bool RunStreamReader::TakeLine(std::string_view line) {
    lineNumber_ += 1;
    const auto broken = [&](std::string_view why) {
        return Fail(
            FormatText(Translated("RunStream", "line %1: %2"), {std::to_string(lineNumber_), why}));
    };
    if (end_) return broken(Translated("RunStream", "a line follows the end line"));
    JsonResult<JsonObject> object = ParseJsonLine(line);
    if (!object.value) return broken(object.error);
    const std::string_view type = JsonLineType(*object.value);
    if (!run_) {
        if (type != "run")
            return broken(Translated("RunStream", "the stream opens with no run line"));
        JsonResult<JsonRunLine> run = ParseRunLine(*object.value);
        if (!run.value) return broken(run.error);
        if (!run.value->invokingUser)
            return broken(Translated("RunStream", "the run line is not a privileged run's"));
        run_ = std::move(run.value);
        observer_.Started(*run_);
    } else if (type == "progress") {
        JsonResult<JsonProgressLine> progress = ParseProgressLine(*object.value);
        if (!progress.value) return broken(progress.error);
        observer_.Progress(progress.value->percent, progress.value->folder);
    } else if (type == "entry") {
        JsonResult<JsonEntryLine> entry = ParseEntryLine(*object.value);
        if (!entry.value) return broken(entry.error);
        observer_.Entry(*entry.value);
    } else if (type == "end") {
        JsonResult<JsonEndLine> end = ParseEndLine(*object.value);
        if (!end.value) return broken(end.error);
        end_ = std::move(end.value);
        observer_.Finished(*end_);
    } else if (type == "run") {
        return broken(Translated("RunStream", "a second run line"));
    } else {
        return broken(Translated("RunStream", "a line of an unknown type"));
    }
    return true;
}

void RunStreamReader::Close() {
    if (!error_.empty()) return;
    if (!pending_.empty())
        Fail(FormatText(Translated("RunStream", "line %1 breaks off"),
                        {std::to_string(lineNumber_ + 1)}));
    else if (!end_)
        Fail(std::string(Translated("RunStream", "the stream ends before its end line")));
}

// ---- The end ----

PrivilegedRunEnd EndOfPrivilegedRun(const RunStreamReader& reader, std::optional<int> exitCode) {
    using Result = PrivilegedRunResult;
    const std::string status = exitCode ? FormatText(Translated("RunStream", "exit status %1"),
                                                     {std::to_string(*exitCode)})
                                        : std::string(Translated("RunStream", "ended by a signal"));
    // Before the run line nothing was done: pkexec's answer, or the runner's refusal.
    if (!reader.Run() && exitCode) {
        switch (*exitCode) {
            case kPkexecDismissed:
                return {Result::Dismissed,
                        std::string(Translated("RunStream",
                                               "The administrator's password was not given; "
                                               "nothing was cleaned."))};
            case kPkexecNotAuthorized:
                return {Result::NotAuthorized,
                        std::string(Translated("RunStream",
                                               "You are not allowed to clean as administrator, "
                                               "or pkexec failed; nothing was cleaned."))};
            case 2:
                return {Result::Refused,
                        std::string(Translated("RunStream",
                                               "sweepkin-run refused the run (its message "
                                               "says why); nothing was cleaned."))};
            default:
                break;
        }
    }
    if (!reader.Error().empty() || !reader.End())
        return {Result::Broken,
                FormatText(Translated("RunStream", "The run's report broke off (%1): %2"),
                           {status, reader.Error()})};
    switch (reader.End()->result) {
        case JsonRunResult::Cancelled:
            return {Result::Cancelled, {}};
        case JsonRunResult::Incomplete:
            return {Result::Incomplete, {}};
        case JsonRunResult::Finished:
            break;
    }
    if (exitCode == 0) return {Result::Finished, {}};
    // The runner counts lines it could not write: the report is short of the run.
    return {Result::Incomplete,
            FormatText(Translated("RunStream", "The run's report is incomplete (%1)."), {status})};
}

std::string StreamSummary(const JsonRunLine& run, const JsonEndLine& end) {
    RunReport report;
    report.drive = run.drive;
    report.counts.processedFiles = end.processedFiles;
    report.counts.kBytesProcessed = end.kBytesProcessed;
    report.counts.cleanedFiles = end.cleanedFiles;
    report.counts.bytesFreed = Scaled(end.kBytesFreed, 1024);
    report.counts.elapsedMilliseconds = Scaled(end.elapsedSeconds, 1000);
    report.listing.entries = end.errorsFound;
    std::string text = FormatSummary(report);
    for (const std::string& note : end.notes) text.append("\n\n").append(note);
    return text;
}

}  // namespace sweepkin
