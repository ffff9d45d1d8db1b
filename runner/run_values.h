// What one run of sweepkin-run does, decided before anything is done. main.cpp
// reads the inputs (the command line, the settings file, the --apply plan's run
// line, the drive list), DecideRunValues merges them with no reading or writing of
// its own, and main.cpp acts on the values or prints the refusal. Keeping the
// decision pure lets every way the three sources can meet be tested as a table.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "config/choices.h"
#include "config/drive_list.h"
#include "engine/run_options.h"
#include "runner/arguments.h"
#include "runner/json_report.h"

namespace sweepkin {

// The exit statuses --help lists.
enum ExitStatus {
    ExitFinished = 0,
    ExitCancelled = 1,
    ExitBadArguments = 2,
    ExitIncomplete = 3,
    ExitNotScheduled = 4,
};

// A run not started: the line the runner prints before its usage, and its exit status.
struct RunRefusal {
    std::string message;
    ExitStatus status = ExitBadArguments;

    bool operator==(const RunRefusal&) const = default;
};

struct RunInputs {
    const RunnerArguments& arguments;
    const Choices& choices;  // the settings file as read
    // The run line of the plan --apply names, already opened and read; null without
    // --apply.
    const JsonRunLine* plan = nullptr;
    // Today's drive list, needed only to check the saved drive (ReadsDriveList);
    // listing it asks every mounted file system, so it is left empty otherwise.
    std::span<const DriveEntry> drives;
};

// Whether DecideRunValues looks at the drive list for these inputs: only when the
// drive is neither given nor named by a plan, and the wizard saved one.
bool ReadsDriveList(const RunnerArguments& arguments, const Choices& choices);

// The saved choices, overridden by the plan's drive and kinds and then by each
// option given; or why no run can start with them.
std::variant<OptionValues, RunRefusal> DecideRunValues(const RunInputs& inputs);

// The exit status of a run that started. A report short of what the run did (JSON
// lines lost, metrics not written) makes a finished run incomplete. Nothing for a
// drive that could not be opened: the caller refuses, naming it.
std::optional<ExitStatus> ExitStatusOf(RunOutcome outcome, bool reportShort);

}  // namespace sweepkin
