#include "config/page_run.h"

#include <optional>

#include "config/drive_list.h"
#include "engine/json_report.h"
#include "engine/run_history.h"

namespace sweepkin {

PageRunEnd RunKeepingReport(const CleanOptions& options, RunObserver& display, RunReport& report,
                            const std::function<RunOutcome(RunObserver&)>& run) {
    std::optional<KeptRunReport> kept;
    if (options.ToTrash() && options.Aggressiveness() > 0)
        kept.emplace(SystemFileSystem(), JsonRunLineOf(options, MountPointOf(options.Drive())),
                     display);
    PageRunEnd end;
    end.outcome = run(kept ? static_cast<RunObserver&>(*kept) : display);
    if (kept) {
        report.keptReport = {kept->Path(), kept->Error()};
        end.keptReport = kept->Path();
    }
    return end;
}

}  // namespace sweepkin
