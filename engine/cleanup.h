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

#include "engine/entry_handlers.h"
#include "engine/file_system.h"
#include "engine/run_observer.h"
#include "engine/run_options.h"
#include "engine/run_report.h"

namespace sweepkin {

// `report` starts afresh and holds the run's record when it returns.
RunOutcome RunCleanup(const CleanOptions& options, RunObserver& observer, const CancelToken& cancel,
                      RunReport& report, FileSystem& fs = SystemFileSystem());

// Removes exactly the entries a listing run listed (`plan`), and no others: each is
// looked up again beneath the drive's root as race-safely as a walk opens folders,
// and goes only if it is still the same entry (device, inode, size, modification
// time), on the drive, and of a kind `options` selects; it is then handled at the
// level `options` gives, as the main pass would. Entries that changed or vanished
// are left alone and counted. The default locations are not touched.
RunOutcome ApplyPlan(const CleanOptions& options, PlanSource& plan, RunObserver& observer,
                     const CancelToken& cancel, RunReport& report,
                     FileSystem& fs = SystemFileSystem());

// The root path of a drive: the drive with one "/" at its end.
std::string RootOf(std::string_view drive);

}  // namespace sweepkin
