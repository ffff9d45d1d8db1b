// A run as the wizard's process page starts it, for every toolkit the page is drawn
// with: a run to the trash keeps its report (engine/run_history.h), so that Put back
// can undo it, and the program's record of the run names that report.
#pragma once

#include <functional>
#include <string>

#include "engine/run_observer.h"
#include "engine/run_options.h"
#include "engine/run_report.h"

namespace sweepkin {

struct PageRunEnd {
    RunOutcome outcome = RunOutcome::Finished;
    std::string keptReport;  // the report a run to the trash kept; empty otherwise
};

// Runs `run` with `display` as its observer, wrapped in a KeptRunReport when the
// options move to the trash at a removing level; the kept report (or why there is
// none) goes into `report.keptReport`.
PageRunEnd RunKeepingReport(const CleanOptions& options, RunObserver& display, RunReport& report,
                            const std::function<RunOutcome(RunObserver&)>& run);

}  // namespace sweepkin
