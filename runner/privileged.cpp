// The privileged mode in the order it runs: the command line (the allowed options,
// then the normal parser for their values, then the mode's own refusals), the
// invoking user, the keep file, the watcher of standard input, and the run with its
// stream on standard output and the summary on standard error.
#include "runner/privileged.h"

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/cleanup.h"
#include "engine/keep_list.h"
#include "engine/runner_options.h"
#include "engine/summary.h"
#include "engine/translate.h"
#include "engine/unique_fd.h"
#include "engine/utf8.h"
#include "runner/json_report.h"
#include "runner/platform.h"
#include "runner/run_values.h"
#include "runner/terminal_display.h"

namespace sweepkin {
namespace {

// In English; shown through TranslatedText("Runner", kPrivilegedUsage).
constexpr std::string_view kPrivilegedUsage = SWEEPKIN_TEXT(
    "Runner",
    "usage: pkexec sweepkin-run --privileged-run --drive DIR --kinds LIST --level 0-3\n"
    "                           --report disabled|create [--no-default] [--server]\n"
    "                           [--keep-file FILE]\n");

// The refusals of the mode itself, once every value is known to be one the normal
// options take.
std::string CheckPrivilegedChoices(const PrivilegedArguments& parsed) {
    const RunnerArguments& a = parsed.arguments;
    // No settings file is read, so nothing may be left to one.
    const std::pair<bool, RunnerOptionId> required[] = {
        {a.drive.has_value(), RunnerOptionId::Drive},
        {a.kinds.has_value(), RunnerOptionId::Kinds},
        {a.level.has_value(), RunnerOptionId::Level},
        {a.report.has_value(), RunnerOptionId::Report}};
    for (const auto& [given, option] : required) {
        if (!given)
            return ArgumentRefusal(
                Translated("Runner", "a privileged run reads no settings file: give %1"),
                {RunnerOptionName(option)});
    }
    if (!IsAbsolutePath(*a.drive))
        return ArgumentRefusal(
            Translated("Runner", "the drive of a privileged run is an absolute path"));
    if (a.toTrash)
        return ArgumentRefusal(
            Translated("Runner",
                       "a privileged run removes: what it moved to the trash would "
                       "go to the administrator's trash, out of the user's reach; "
                       "leave out --to-trash"));
    if (a.cleanDefault == true)
        return ArgumentRefusal(
            Translated("Runner",
                       "a privileged run empties no default location: they are the "
                       "user's own, and the administrator's environment names the "
                       "administrator's; give --no-default"));
    if (a.report == ReportMode::View)
        return ArgumentRefusal(
            Translated("Runner",
                       "a privileged run starts no viewer as the administrator; give "
                       "--report create or disabled"));
    if (parsed.keepFile && !IsAbsolutePath(*parsed.keepFile))
        return ArgumentRefusal(Translated("Runner", "the keep file is named by an absolute path"));
    return {};
}

int Refuse(const std::string& message) {
    const std::string_view usage = TranslatedText("Runner", kPrivilegedUsage);
    std::fprintf(stderr, "%s\n%.*s", message.c_str(), static_cast<int>(usage.size()), usage.data());
    return ExitBadArguments;
}

std::string KeepFileRefusal(const std::string& path, std::string_view why) {
    return RunnerMessage(Translated("Runner", "the keep file %1 %2"), {QuotedPath(path), why});
}

// What a privileged run shows: nothing on a terminal, the summary for standard error
// afterwards, Cancel from standard input, and never a viewer started as root.
class PrivilegedDisplay final : public RunObserver {
  public:
    PrivilegedDisplay(CancelOnInput& input, CancelToken& cancel) : input_(input), cancel_(cancel) {}

    // Asked at the start, at each entry told and at each progress step: an entry may
    // wait long on a full pipe, so the input is looked at again right after.
    void Started() override { WatchInput(); }
    void Progress(int percent, std::string_view folder) override {
        WatchInput();
        summary_.Progress(percent, folder);
    }
    void Entry(const EntryEvent&) override { WatchInput(); }
    void DefaultLocationsDone() override {}
    void Finished(const RunReport& report) override { summary_.Finished(report); }
    void OpenLog(const std::string&) override {}

    const std::string& Summary() const { return summary_.Summary(); }

  private:
    void WatchInput() {
        if (input_.Check()) cancel_.Request();
    }

    CancelOnInput& input_;
    CancelToken& cancel_;
    TerminalDisplay summary_{false};
};

// The run itself, once every check has passed.
int RunPrivileged(const OptionValues& values, std::uint32_t invokingUser) {
    JsonOutput json;
    if (const std::error_code error = json.Open("-"))
        return Refuse(RunnerMessage(Translated("Runner", "cannot write the JSON report %1: %2"),
                                    {"-", error.message()}));
    JsonRunLine runLine = JsonRunLineOf(values, DriveSources());
    runLine.invokingUser = invokingUser;
    CancelToken cancel;
    CancelOnInput input(STDIN_FILENO);
    PrivilegedDisplay display(input, cancel);
    JsonReport stream(json.File(), nullptr, std::move(runLine), display);
    CatchInterrupts(cancel);
    RunReport report;
    const RunOutcome outcome = RunCleanup(FixedOptions(values), stream, cancel, report);
    std::fprintf(stderr, "%s\n", display.Summary().c_str());
    const std::int64_t lost = stream.LostLines();
    SayLostLines(lost);
    if (const auto status = ExitStatusOf(outcome, lost > 0)) return *status;
    return Refuse(
        RunnerMessage(Translated("Runner", "cannot open %1"), {QuotedPath(values.drive)}));
}

}  // namespace

PrivilegedArguments ParsePrivilegedArguments(std::span<const std::string_view> args) {
    PrivilegedArguments parsed;
    // The words the normal parser checks: the allowed options only, so that none of
    // the others (--json, --apply, --restore, --mount-table...) can reach a root run.
    std::vector<std::string_view> checked;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const OptionWord split = SplitOption(args[i]);
        const RunnerOption* known = FindRunnerOption(split.name, kPrivilegedMode);
        if (known == nullptr) {
            parsed.error = ArgumentRefusal(
                Translated("Runner", "a privileged run does not take '%1'"), {split.name});
            return parsed;
        }
        if (known->id == RunnerOptionId::KeepFile) {
            if (parsed.keepFile) {
                parsed.error = ArgumentRefusal(
                    Translated("Runner", "%1 is given twice; give it once"), {split.name});
                return parsed;
            }
            if (!split.value && i + 1 == args.size()) {
                parsed.error =
                    ArgumentRefusal(Translated("Runner", "%1 needs a value"), {split.name});
                return parsed;
            }
            parsed.keepFile = std::string(split.value ? *split.value : args[++i]);
            continue;
        }
        checked.push_back(args[i]);
        if (known->TakesValue() && !split.value && i + 1 < args.size())
            checked.push_back(args[++i]);
    }
    ParsedArguments values = ParseRunnerArguments(checked);
    parsed.arguments = std::move(values.arguments);
    parsed.error = values.error.empty() ? CheckPrivilegedChoices(parsed) : std::move(values.error);
    return parsed;
}

std::string PkexecRefusal(std::span<const std::string_view> args, const char* pkexecUid) {
    const bool privileged = !args.empty() && args.front() == kPrivilegedRunOption;
    if (pkexecUid != nullptr && !privileged)
        return ArgumentRefusal(
            Translated("Runner",
                       "started through pkexec (PKEXEC_UID is set), sweepkin-run makes "
                       "only a privileged run: give %1 first"),
            {kPrivilegedRunOption});
    if (pkexecUid == nullptr && privileged)
        return ArgumentRefusal(
            Translated("Runner", "%1 is made through pkexec only (PKEXEC_UID is not set)"),
            {kPrivilegedRunOption});
    return {};
}

std::optional<std::uint32_t> InvokingUser(const char* pkexecUid, std::string& error) {
    const std::string_view value = pkexecUid != nullptr ? pkexecUid : "";
    std::uint64_t uid = 0;
    // The canonical decimal form only: "04242" or "+4242" is no form pkexec writes.
    bool digits = !value.empty() && value.size() <= 10 && (value == "0" || value[0] != '0');
    for (const char c : value) {
        digits = digits && c >= '0' && c <= '9';
        if (digits) uid = uid * 10 + static_cast<std::uint64_t>(c - '0');
    }
    // (uid_t)-1 means "no user" to the system's calls.
    if (digits && uid < 0xFFFFFFFFu) {
        std::vector<char> buffer(16384);
        passwd entry{};
        passwd* found = nullptr;
        if (::getpwuid_r(static_cast<uid_t>(uid), &entry, buffer.data(), buffer.size(), &found) ==
                0 &&
            found != nullptr)
            return static_cast<std::uint32_t>(uid);
    }
    error =
        ArgumentRefusal(Translated("Runner", "PKEXEC_UID '%1' is no user of this system"), {value});
    return std::nullopt;
}

std::string ParseKeepPatterns(std::string_view text, std::vector<std::string>& patterns) {
    std::size_t number = 0;
    while (!text.empty()) {
        number += 1;
        const std::size_t feed = text.find('\n');
        const std::string_view line = text.substr(0, feed);
        text.remove_prefix(feed == std::string_view::npos ? text.size() : feed + 1);
        std::string problem;
        if (!IsValidUtf8(line))
            problem = Translated("Runner", "is no UTF-8");
        else if (line.find('\0') != std::string_view::npos)
            problem = Translated("Runner", "holds a NUL byte");
        // A line end of CR LF would leave the CR in the pattern, which then keeps
        // nothing.
        else if (line.find('\r') != std::string_view::npos)
            problem = Translated("Runner",
                                 "holds a carriage return (write the file with line feeds "
                                 "alone)");
        else
            problem = KeepPatternProblem(line);
        if (!problem.empty())
            return ArgumentRefusal(Translated("Runner", "line %1 of the keep file: %2"),
                                   {std::to_string(number), problem});
        patterns.emplace_back(line);
    }
    return {};
}

std::string ReadKeepFile(const std::string& path, std::uint32_t owner, std::string& text) {
    // A handle that opens nothing, for the checks; the file is opened for reading only
    // once it is known to be a plain file, so that no device is opened as root.
    const UniqueFd handle(::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!handle.IsOpen()) {
        const int error = errno;
        return KeepFileRefusal(path, error == ELOOP
                                         ? std::string(Translated("Runner", "is a symbolic link"))
                                         : FormatText(Translated("Runner", "cannot be opened: %1"),
                                                      {std::strerror(error)}));
    }
    struct stat st;
    if (::fstat(handle.Get(), &st) != 0)
        return KeepFileRefusal(path, FormatText(Translated("Runner", "cannot be examined: %1"),
                                                {std::strerror(errno)}));
    if (S_ISLNK(st.st_mode))
        return KeepFileRefusal(path, Translated("Runner", "is a symbolic link"));
    if (!S_ISREG(st.st_mode))
        return KeepFileRefusal(path, Translated("Runner", "is not a regular file"));
    if (st.st_uid != owner)
        return KeepFileRefusal(path, Translated("Runner", "belongs to another user"));
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return KeepFileRefusal(path, Translated("Runner", "may be written by others"));
    const std::string largest = FormatText(Translated("Runner", "is larger than %1 KiB"),
                                           {std::to_string(kLargestKeepFile >> 10)});
    if (st.st_size > static_cast<off_t>(kLargestKeepFile)) return KeepFileRefusal(path, largest);
    const std::string reopen = "/proc/self/fd/" + std::to_string(handle.Get());
    const UniqueFd file(::open(reopen.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC));
    if (!file.IsOpen())
        return KeepFileRefusal(
            path, FormatText(Translated("Runner", "cannot be read: %1"), {std::strerror(errno)}));
    text.resize(kLargestKeepFile + 1);
    std::size_t filled = 0;
    while (filled < text.size()) {
        const ssize_t n = ::read(file.Get(), text.data() + filled, text.size() - filled);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0)
            return KeepFileRefusal(path, FormatText(Translated("Runner", "cannot be read: %1"),
                                                    {std::strerror(errno)}));
        if (n == 0) break;
        filled += static_cast<std::size_t>(n);
    }
    // It may have grown since it was examined.
    if (filled > kLargestKeepFile) return KeepFileRefusal(path, largest);
    text.resize(filled);
    return {};
}

CancelOnInput::CancelOnInput(int fd) : fd_(fd), watching_(::isatty(fd) == 0) {}

bool CancelOnInput::Check() {
    if (cancelled_ || !watching_) return cancelled_;
    // A bounded number of reads, so that an input that never stops holds up nothing.
    for (int reads = 0; reads < 16 && !cancelled_; ++reads) {
        pollfd ready{fd_, POLLIN, 0};
        if (::poll(&ready, 1, 0) <= 0) break;
        if ((ready.revents & POLLNVAL) != 0) {
            cancelled_ = true;
            break;
        }
        char buffer[256];
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) break;
        if (n <= 0) {
            cancelled_ = true;
            break;
        }
        for (const char c : std::string_view(buffer, static_cast<std::size_t>(n))) {
            if (c != '\n') {
                // Only "cancel" counts, so a line longer than that is no longer kept.
                if (line_.size() < 16)
                    line_.push_back(c);
                else
                    lineTooLong_ = true;
                continue;
            }
            if (!lineTooLong_ && (line_ == "cancel" || line_ == "cancel\r")) cancelled_ = true;
            line_.clear();
            lineTooLong_ = false;
        }
    }
    return cancelled_;
}

int PrivilegedRun(std::span<const std::string_view> args) {
    if (const std::string refusal = PkexecRefusal(args, std::getenv("PKEXEC_UID"));
        !refusal.empty())
        return Refuse(refusal);
    const PrivilegedArguments parsed = ParsePrivilegedArguments(args.subspan(1));
    if (!parsed.error.empty()) return Refuse(parsed.error);
    std::string error;
    const std::optional<std::uint32_t> user = InvokingUser(std::getenv("PKEXEC_UID"), error);
    if (!user) return Refuse(error);
    // A closed standard input would be taken by the next file opened, and read from.
    if (::fcntl(STDIN_FILENO, F_GETFD) < 0)
        return Refuse(RunnerMessage(Translated(
            "Runner", "standard input is closed; a privileged run takes its end as Cancel")));

    const RunnerArguments& a = parsed.arguments;
    OptionValues values;
    values.drive = *a.drive;
    values.temporary = a.kinds->temporary;
    values.unneeded = a.kinds->unneeded;
    values.installation = a.kinds->installation;
    values.aggressiveness = *a.level;
    values.cleanDefault = false;
    values.report = *a.report;
    values.serverMode = a.server.value_or(false);
    if (values.serverMode) LowerPriority();
    if (parsed.keepFile) {
        std::string text;
        if (std::string refusal = ReadKeepFile(*parsed.keepFile, *user, text); !refusal.empty())
            return Refuse(refusal);
        if (std::string refusal = ParseKeepPatterns(text, values.keep); !refusal.empty())
            return Refuse(refusal);
    }
    if (!IsDirectory(values.drive))
        return Refuse(
            RunnerMessage(Translated("Runner", "not a directory: %1"), {QuotedPath(values.drive)}));
    return RunPrivileged(values, *user);
}

}  // namespace sweepkin
