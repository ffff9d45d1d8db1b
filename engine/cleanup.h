// RunCleanup: one whole cleaning run, in its fixed order. It estimates the drive's
// used space as the base of the progress percentage, opens the report log, empties
// the default junk locations if asked, walks the whole drive with CleanFoundEntry,
// closes the log, hands the finished report to the observer, and keeps, removes or
// has the observer show the log as the report mode says. It returns only when the
// run is over. What the program shows of it (the bar, the summary's wording, the
// cancel notice) is the observer's; summary.h has the shared wording.
#pragma once

#include <string>
#include <string_view>

#include "engine/file_system.h"
#include "engine/run_observer.h"
#include "engine/run_options.h"
#include "engine/run_report.h"

namespace sweepkin {

// `report` starts afresh and holds the run's record when it returns.
RunOutcome RunCleanup(const CleanOptions& options, RunObserver& observer, const CancelToken& cancel,
                      RunReport& report, FileSystem& fs = SystemFileSystem());

// The root path of a drive: the drive with one "/" at its end.
std::string RootOf(std::string_view drive);

}  // namespace sweepkin
