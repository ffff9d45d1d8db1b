#include "runner/schedule.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <initializer_list>

#include "engine/file_system.h"
#include "engine/runner_options.h"
#include "engine/text.h"
#include "engine/translate.h"
#include "runner/arguments.h"
#include "runner/metrics.h"
#include "runner/platform.h"
#include "runner/saved_choices.h"
#include "sweepkin/units.h"

namespace sweepkin {
namespace {

// Every option of a request takes a value: the parser below reads one for each.
static_assert(std::ranges::all_of(kRunnerOptions, [](const RunnerOption& option) {
    return !option.In(kScheduleMode) || option.TakesValue();
}));

// The first line of every unit --schedule writes; --schedule off removes only files
// that start with it.
constexpr std::string_view kWrittenMarker =
    "# Written by `sweepkin-run --schedule`; `sweepkin-run --schedule off` removes it.\n";

std::string Filled(std::string_view text, std::string_view token, std::string_view value) {
    std::string out;
    while (true) {
        const std::size_t at = text.find(token);
        out.append(text.substr(0, at));
        if (at == std::string_view::npos) return out;
        out.append(value);
        text.remove_prefix(at + token.size());
    }
}

std::string_view CalendarOf(Frequency frequency) {
    switch (frequency) {
        case Frequency::Daily:
            return "daily";
        case Frequency::Monthly:
            return "monthly";
        case Frequency::Weekly:
        case Frequency::Off:
            break;
    }
    return "weekly";
}

// What a request for `frequency` has done, with the drive for %1.
std::string_view ScheduledText(Frequency frequency) {
    switch (frequency) {
        case Frequency::Daily:
            return Translated("Schedule",
                              "Sweepkin runs daily now, on %1 with the wizard's saved choices.");
        case Frequency::Monthly:
            return Translated("Schedule",
                              "Sweepkin runs monthly now, on %1 with the wizard's saved choices.");
        case Frequency::Weekly:
        case Frequency::Off:
            break;
    }
    return Translated("Schedule",
                      "Sweepkin runs weekly now, on %1 with the wizard's saved choices.");
}

// Runs `systemctl --user ARGS...` and waits for it: its exit status, 127 when it could
// not be started. Quiet sends its output to /dev/null.
int Systemctl(std::initializer_list<const char*> args, bool quiet = false) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>("systemctl"));
    argv.push_back(const_cast<char*>("--user"));
    for (const char* arg : args) argv.push_back(const_cast<char*>(arg));
    argv.push_back(nullptr);
    std::fflush(nullptr);  // the child must not write our buffered output a second time
    const pid_t pid = ::fork();
    if (pid < 0) return 127;
    if (pid == 0) {
        // SIGPIPE back as programs expect it (IgnoreBrokenPipes).
        ::signal(SIGPIPE, SIG_DFL);
        if (quiet) {
            const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
            if (null >= 0) {
                ::dup2(null, STDOUT_FILENO);
                ::dup2(null, STDERR_FILENO);
            }
        }
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return 127;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string ThisProgram() {
    std::string path(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= path.size()) return {};
    path.resize(static_cast<std::size_t>(length));
    return path;
}

// Replaces the file at `path` with `text` in one step, so that the service manager
// never reads half a unit; a link in its place is replaced, not written through.
bool WriteWhole(const std::string& folder, std::string_view name, std::string_view text) {
    std::string temporary = folder + "/." + std::string(name) + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return false;
    bool written = ::fchmod(fd, 0644) == 0;
    for (std::size_t done = 0; written && done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        written = n > 0;
        if (written) done += static_cast<std::size_t>(n);
    }
    written = ::fsync(fd) == 0 && written;
    written = ::close(fd) == 0 && written;
    const std::string path = folder + "/" + std::string(name);
    if (!written || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

// Whether `path` is a regular file that --schedule wrote (not a link, not the user's
// own unit of that name).
bool IsWrittenUnit(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    std::ifstream file(path, std::ios::binary);
    std::string head(kWrittenMarker.size(), '\0');
    file.read(head.data(), static_cast<std::streamsize>(head.size()));
    return file.gcount() == static_cast<std::streamsize>(head.size()) && head == kWrittenMarker;
}

// `word` in double quotes for an ExecStart line, each character of `doubled` doubled;
// nullopt for a quote, a backslash or a control character, which systemd takes in no
// program's name and would read as an escape in an argument.
std::optional<std::string> QuotedWord(std::string_view word, std::string_view doubled) {
    std::string quoted = "\"";
    for (const char c : word) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f || c == '\\' || c == '"' || c == '\'') return std::nullopt;
        if (doubled.find(c) != std::string_view::npos) quoted += c;
        quoted += c;
    }
    return quoted + "\"";
}

ScheduleOutcome Failed(std::string message) {
    return {ScheduleStatus::Failed, std::move(message)};
}

// "`systemctl --user daemon-reload` failed", with the command's words after --user.
ScheduleOutcome SystemctlFailed(std::string_view words) {
    return Failed(RunnerMessage(Translated("Schedule", "`systemctl --user %1` failed"), {words}));
}

// The first unit file in the way: one of our units' names that --schedule did not
// write (the user's own unit, a link, a folder). Such a file is never replaced,
// disabled or removed; empty when there is none.
std::string UnitInTheWay(const std::string& folder) {
    for (const std::string_view name : {kTimerUnitName, kServiceUnitName}) {
        const std::string path = folder + "/" + std::string(name);
        struct stat st;
        if (::lstat(path.c_str(), &st) == 0 && !IsWrittenUnit(path)) return path;
    }
    return {};
}

ScheduleOutcome TurnOff(const std::string& folder) {
    const std::string timer = folder + "/" + std::string(kTimerUnitName);
    const std::string service = folder + "/" + std::string(kServiceUnitName);
    const bool timerOurs = IsWrittenUnit(timer);
    const bool serviceOurs = IsWrittenUnit(service);
    const std::string off(Translated("Schedule", "Scheduled runs are off."));
    if (!timerOurs && !serviceOurs) return {ScheduleStatus::Done, off};
    if (timerOurs && Systemctl({"disable", "--now", kTimerUnitName.data()}) != 0)
        return SystemctlFailed("disable --now " + std::string(kTimerUnitName));
    for (const std::string& unit : {timer, service}) {
        if (IsWrittenUnit(unit) && ::unlink(unit.c_str()) != 0)
            return Failed(RunnerMessage(Translated("Schedule", "cannot remove the units in %1: %2"),
                                        {QuotedPath(folder), std::strerror(errno)}));
    }
    if (Systemctl({"daemon-reload"}) != 0) return SystemctlFailed("daemon-reload");
    return {ScheduleStatus::Done, off};
}

}  // namespace

ScheduleRequest ParseScheduleRequest(const std::vector<std::string_view>& args) {
    ScheduleRequest request;
    const std::string_view schedule = RunnerOptionName(RunnerOptionId::Schedule);
    for (const std::string_view arg : args)
        if (SplitOption(arg).name == schedule) request.asked = true;
    if (!request.asked) return request;

    std::optional<std::string_view> frequency;
    std::vector<std::string_view> given;
    for (std::size_t i = 0; i < args.size() && request.error.empty(); ++i) {
        auto [option, value] = SplitOption(args[i]);
        const RunnerOption* known = FindRunnerOption(option, kScheduleMode);
        if (known == nullptr) {
            request.error = ArgumentRefusal(Translated("Schedule",
                                                       "--schedule goes with no other option but "
                                                       "--mount-table and --metrics; leave out "
                                                       "'%1'"),
                                            {option});
            break;
        }
        // A second one would silently win, as in a run's options.
        if (std::find(given.begin(), given.end(), option) != given.end()) {
            request.error =
                ArgumentRefusal(Translated("Runner", "%1 is given twice; give it once"), {option});
            break;
        }
        given.push_back(option);
        if (!value && i + 1 < args.size()) value = args[++i];
        if (!value) {
            request.error = ArgumentRefusal(Translated("Runner", "%1 needs a value"), {option});
            continue;
        }
        switch (known->id) {
            case RunnerOptionId::MountTable:
                request.mountTable = std::string(*value);
                break;
            case RunnerOptionId::Metrics:
                request.metrics = std::string(*value);
                break;
            default:  // --schedule
                frequency = value;
                break;
        }
    }
    // The service runs in no particular folder, and systemd must pass the path on whole.
    if (request.error.empty() && request.metrics &&
        (!IsAbsolutePath(*request.metrics) || request.metrics->ends_with('/') ||
         !QuotedArgumentForSystemd(*request.metrics)))
        request.error = ArgumentRefusal(
            Translated("Schedule",
                       "--metrics with --schedule takes the absolute path of a file, without "
                       "quotes, backslashes or control characters: '%1'"),
            {*request.metrics});
    if (!request.error.empty()) return request;
    if (*frequency == "daily") {
        request.frequency = Frequency::Daily;
    } else if (*frequency == "weekly") {
        request.frequency = Frequency::Weekly;
    } else if (*frequency == "monthly") {
        request.frequency = Frequency::Monthly;
    } else if (*frequency == "off") {
        request.frequency = Frequency::Off;
    } else {
        request.error = ArgumentRefusal(
            Translated("Runner", "bad value for %1: '%2' (expected %3)"),
            {schedule, *frequency, Translated("Schedule", "daily, weekly, monthly or off")});
    }
    if (request.error.empty() && request.metrics && request.frequency == Frequency::Off)
        request.error = ArgumentRefusal(
            Translated("Schedule", "--schedule off turns runs off; leave out --metrics"));
    return request;
}

std::optional<std::string> QuotedForSystemd(std::string_view program) {
    return QuotedWord(program, "%");
}

std::optional<std::string> QuotedArgumentForSystemd(std::string_view argument) {
    return QuotedWord(argument, "%$");
}

std::optional<std::string> ServiceUnit(std::string_view program,
                                       const std::optional<std::string>& metrics) {
    std::optional<std::string> command = QuotedForSystemd(program);
    if (!command) return std::nullopt;
    if (metrics) {
        const std::optional<std::string> file = QuotedArgumentForSystemd(*metrics);
        if (!file) return std::nullopt;
        command->append(" ")
            .append(RunnerOptionName(RunnerOptionId::Metrics))
            .append(" ")
            .append(*file);
    }
    return Filled(Filled(kServiceUnitTemplate, "{written}", kWrittenMarker), "{program}", *command);
}

std::string TimerUnit(Frequency frequency) {
    return Filled(Filled(kTimerUnitTemplate, "{written}", kWrittenMarker), "{calendar}",
                  CalendarOf(frequency));
}

ScheduleOutcome ApplySchedule(const ScheduleRequest& request, const Choices& choices,
                              const DriveSources& sources) {
    const Frequency frequency = request.frequency;
    std::string drive;
    std::optional<std::string> service;
    if (frequency != Frequency::Off) {
        // A timer that could only ever fail helps nobody: the saved drive must check
        // out now, as it will have to at every run.
        const SavedDrive saved = ResolveSavedDrive(choices.drive, sources);
        if (!saved.error.empty())
            return {
                ScheduleStatus::Refused,
                saved.error + "\n" +
                    RunnerMessage(Translated("Schedule",
                                             "a scheduled run cleans the drive the wizard saved "
                                             "and no other; save one there, then schedule again"))};
        drive = saved.drive;
        const std::string program = ThisProgram();
        if (program.empty())
            return Failed(
                RunnerMessage(Translated("Schedule", "cannot tell this program's own path")));
        if (request.metrics && !IsDirectory(SplitFolderAndName(*request.metrics).folder))
            return {ScheduleStatus::Refused,
                    RunnerMessage(Translated("Schedule",
                                             "the folder of the metrics file %1 does not exist; "
                                             "make it, then schedule again"),
                                  {QuotedPath(*request.metrics)})};
        service = ServiceUnit(program, request.metrics);
        if (!service)
            return Failed(
                RunnerMessage(Translated("Schedule",
                                         "this program's path %1 holds a quote, a backslash "
                                         "or a control character, which systemd takes in no "
                                         "program's name; install it elsewhere to schedule "
                                         "it"),
                              {QuotedPath(program)}));
    }

    const std::string config = UserFolder("XDG_CONFIG_HOME", "/.config");
    if (config.empty())
        return Failed(RunnerMessage(Translated(
            "Schedule", "no folder for the units: neither XDG_CONFIG_HOME nor HOME names one")));
    const std::string folder = config + "/systemd/user";
    if (const std::string inTheWay = UnitInTheWay(folder); !inTheWay.empty())
        return {
            ScheduleStatus::Refused,
            RunnerMessage(Translated("Schedule",
                                     "%1 is no unit that --schedule wrote, so it is left as it is; "
                                     "move it away, then try again"),
                          {QuotedPath(inTheWay)})};

    // Asked first, so that nothing is written where nothing can be enabled.
    const int manager = Systemctl({"show-environment"}, true);
    if (manager == 127)
        return Failed(RunnerMessage(Translated("Schedule",
                                               "systemctl could not be started, so runs cannot be "
                                               "scheduled; scheduling needs systemd")));
    if (manager != 0)
        return Failed(RunnerMessage(Translated(
            "Schedule",
            "no systemd user manager answers for this user (`systemctl --user` cannot reach "
            "one), so runs cannot be scheduled. Scheduling needs a login session that runs "
            "systemd's user manager, or lingering (`loginctl enable-linger`).")));

    if (frequency == Frequency::Off) return TurnOff(folder);

    if (MakeFolders(folder) || !WriteWhole(folder, kServiceUnitName, *service) ||
        !WriteWhole(folder, kTimerUnitName, TimerUnit(frequency)))
        return Failed(RunnerMessage(Translated("Schedule", "cannot write the units into %1: %2"),
                                    {QuotedPath(folder), std::strerror(errno)}));
    if (Systemctl({"daemon-reload"}) != 0) return SystemctlFailed("daemon-reload");
    // Restarted, not only started, so that a timer already running takes the new time.
    for (const char* verb : {"enable", "restart"}) {
        if (Systemctl({verb, kTimerUnitName.data()}) != 0)
            return SystemctlFailed(std::string(verb) + " " + std::string(kTimerUnitName));
    }
    return {ScheduleStatus::Done,
            FormatText(ScheduledText(frequency), {QuotedPath(drive)}) + "\n" +
                FormatText(Translated("Schedule",
                                      "The units are in %1; `systemctl --user list-timers %2` "
                                      "shows the next run."),
                           {QuotedPath(folder), kTimerUnitName})};
}

}  // namespace sweepkin
