// Scheduled runs: `sweepkin-run --schedule daily|weekly|monthly` writes a systemd user
// service and timer into the calling user's unit folder ($XDG_CONFIG_HOME/systemd/user)
// and enables the timer through the user's service manager; `--schedule off` disables
// it and removes the two units again. The service starts this program with no option
// that names a drive, so a scheduled run cleans only the drive the wizard saved, and
// only while the drive list still has the saved mount point at the saved place; with
// `--metrics FILE` beside --schedule, each scheduled run writes FILE (metrics.h).
//
// systemctl is started directly (execvp, fixed arguments, no shell). Without a user
// manager to talk to, nothing is written and the request fails with a message.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/choices.h"
#include "config/drive_list.h"

namespace sweepkin {

inline constexpr std::string_view kServiceUnitName = "sweepkin-run.service";
inline constexpr std::string_view kTimerUnitName = "sweepkin-run.timer";

enum class Frequency { Daily, Weekly, Monthly, Off };

struct ScheduleRequest {
    bool asked = false;  // --schedule is on the command line
    Frequency frequency = Frequency::Off;
    std::optional<std::string> mountTable;  // the drive list to check the saved drive in
    std::optional<std::string> metrics;     // the scheduled runs' --metrics file, absolute
    std::string error;                      // one line; empty when the request is sound
};

// --schedule stands alone: beside it only --mount-table (for the check of the saved
// drive) and, when runs are turned on, --metrics with an absolute path that systemd
// can pass on are taken. asked stays false when --schedule is not given.
ScheduleRequest ParseScheduleRequest(const std::vector<std::string_view>& args);

// The units for the calling user. The program's path, and the metrics file's if
// any, are quoted for systemd; nullopt when systemd cannot take them.
std::optional<std::string> ServiceUnit(std::string_view program,
                                       const std::optional<std::string>& metrics = {});
std::string TimerUnit(Frequency frequency);

// The program's path as the first word of an ExecStart line: in double quotes, '%'
// doubled so that systemd expands no specifier in it ('$' is not expanded there).
// nullopt for a quote, a backslash or a control character, which systemd refuses in
// that word however they are written.
std::optional<std::string> QuotedForSystemd(std::string_view program);
// An argument after it: quoted the same way, and '$' doubled too, which systemd would
// take for a variable there.
std::optional<std::string> QuotedArgumentForSystemd(std::string_view argument);

enum class ScheduleStatus { Done, Refused, Failed };

struct ScheduleOutcome {
    ScheduleStatus status = ScheduleStatus::Done;
    std::string message;  // what to tell the user, one or more lines
};

// Carries the request out for the calling user; the service starts this very program
// (/proc/self/exe). `choices` and `sources` serve to check that there is a saved drive
// to clean, and the metrics file's folder is checked as a run will check it.
ScheduleOutcome ApplySchedule(const ScheduleRequest& request, const Choices& choices,
                              const DriveSources& sources);

}  // namespace sweepkin
