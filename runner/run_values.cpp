#include "runner/run_values.h"

#include <cassert>
#include <optional>

#include "engine/text.h"
#include "engine/translate.h"
#include "runner/saved_choices.h"

namespace sweepkin {
namespace {

RunRefusal Refused(std::string message) {
    return {std::move(message), ExitBadArguments};
}

// The plan names its drive and its kinds; nothing else may stand in for them.
std::optional<RunRefusal> PlanRefusal(const JsonRunLine& listing, const std::string& path,
                                      const RunnerArguments& a) {
    if (listing.level != 0)
        return Refused(RunnerMessage(
            Translated("Runner", "the plan %1 is the report of a removing run, not of a listing"),
            {QuotedPath(path)}));
    if (a.drive && *a.drive != listing.drive)
        return Refused(
            RunnerMessage(Translated("Runner", "the plan %1 lists drive %2, not %3"),
                          {QuotedPath(path), QuotedPath(listing.drive), QuotedPath(*a.drive)}));
    return std::nullopt;
}

void TakePlan(const JsonRunLine& listing, OptionValues& values) {
    values.drive = listing.drive;
    values.temporary = listing.temporary;
    values.unneeded = listing.unneeded;
    values.installation = listing.installation;
    values.cleanDefault = false;
}

void TakeOptions(const RunnerArguments& a, OptionValues& values) {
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
    if (a.cacheDays) values.cacheDays = *a.cacheDays;
    values.keep.insert(values.keep.end(), a.keep.begin(), a.keep.end());
}

}  // namespace

bool ReadsDriveList(const RunnerArguments& arguments, const Choices& choices) {
    return !arguments.apply && !arguments.drive && choices.drive.saved;
}

std::variant<OptionValues, RunRefusal> DecideRunValues(const RunInputs& inputs) {
    const RunnerArguments& a = inputs.arguments;
    OptionValues values = RunValues(inputs.choices);
    if (a.apply) {
        assert(inputs.plan != nullptr);  // main.cpp opens the plan before deciding
        if (std::optional<RunRefusal> refusal = PlanRefusal(*inputs.plan, *a.apply, a))
            return std::move(*refusal);
        TakePlan(*inputs.plan, values);
    } else if (a.drive) {
        values.drive = *a.drive;
    } else {
        const SavedDrive saved = ResolveSavedDrive(inputs.choices.drive, inputs.drives);
        if (!saved.error.empty()) return Refused(saved.error);
        values.drive = saved.drive;
    }
    TakeOptions(a, values);
    if (a.toTrash && values.aggressiveness == 0)
        return Refused(
            RunnerMessage(Translated("Runner",
                                     "--to-trash moves what a run removes, and the saved "
                                     "level 0 only lists; give --level 1, 2 or 3")));
    if (values.drive.empty())
        return Refused(RunnerMessage(Translated("Runner", "no drive to clean: --drive is empty")));
    return values;
}

std::optional<ExitStatus> ExitStatusOf(RunOutcome outcome, bool reportShort) {
    switch (outcome) {
        case RunOutcome::Finished:
            return reportShort ? ExitIncomplete : ExitFinished;
        case RunOutcome::Cancelled:
            return ExitCancelled;
        case RunOutcome::Incomplete:
            return ExitIncomplete;
        case RunOutcome::NoDrive:
            break;
    }
    return std::nullopt;
}

}  // namespace sweepkin
