// RunCleanup: one whole cleaning run, in its fixed order. It resets the run's
// record, estimates the drive's used space as the base of the progress percentage,
// opens the report log, empties the default junk locations if asked, walks the
// whole drive with CleanFoundEntry, closes the log, tells how the run ended,
// writes the summary into the instructions text and keeps, removes or shows the
// log as the report mode says. It returns only when the run is over.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/run_state.h"

namespace sweepkin {

enum class RunOutcome {
    Finished,    // the whole drive was walked
    Cancelled,   // the user stopped the run
    Incomplete,  // a walk was cut short (too many folders waiting, no memory)
    NoDrive,     // no drive was chosen, or it is no directory: nothing was touched
};

inline constexpr std::string_view kCancelText = "Clean-up cancelled at the user request\n";
inline constexpr std::string_view kCancelTitle = "Sweepkin - Cancel -";

RunOutcome RunCleanup(const CleanOptions& options, RunDisplay& display, CleanRunState& state,
                      FileSystem& fs = SystemFileSystem());

// "N secs" up to a minute, then "M mins S secs".
std::string FormatElapsed(std::int64_t seconds);

// The summary of a finished or cancelled run, as the instructions text shows it.
std::string FormatSummary(std::string_view drive, const CleanRunState& state);

// The notes that follow the summary when the run did not go as planned: a walk cut
// short, a log kept elsewhere than at the drive's root, or no log at all. Empty
// when there is nothing to add.
std::string FormatRunNotes(const CleanRunState& state, ReportMode report);

// The root path of a drive: the drive with one "/" at its end.
std::string RootOf(std::string_view drive);

}  // namespace sweepkin
