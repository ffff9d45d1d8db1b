// A run as the wizard's process page starts it, for every toolkit the page is drawn
// with: the choices it reads off the live pages (LivePageOptions), and a run to the
// trash that keeps its report (engine/run_history.h), so that Put back can undo it,
// with the program's record of the run naming that report.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "config/choices.h"

#include "engine/listing.h"
#include "engine/run_observer.h"
#include "engine/run_options.h"
#include "engine/run_report.h"

namespace sweepkin {

// The user's choices as the run reads them: each getter asks its page's controls at
// the moment it is called. A page already released reads as no drive and the
// defaults (list only, the saved keep list and trash age), though a run never
// outlives the pages it reads. A wizard implements the four readings over its pages.
class LivePageOptions : public CleanOptions {
  public:
    std::string Drive() const final;
    bool Temporary() const final;
    bool Unneeded() const final;
    bool Installation() const final;
    bool CleanDefault() const final;
    int Aggressiveness() const final;
    ReportMode Report() const final;
    bool ServerMode() const final;
    bool ToTrash() const final;
    std::vector<std::string> KeepPatterns() const final;
    int TrashDays() const final;
    int CacheDays() const final;

  protected:
    ~LivePageOptions() = default;

    // What the cleaning-mode page holds: its controls, and the keep list and trash
    // age as the settings file held them when the page was created.
    struct ModeReading {
        CleaningMode mode;
        std::vector<std::string> keep;
    };
    // The reading of a cleaning-mode page of either toolkit: both answer the same.
    template <class ModePage>
    static ModeReading ReadingOf(const ModePage& page) {
        return {.mode = {.cleanDefault = page.CleanDefault(),
                         .aggressiveness = page.Aggressiveness(),
                         .report = page.Report(),
                         .toTrash = page.ToTrash(),
                         .trashDays = page.TrashDays(),
                         .cacheDays = page.CacheDays()},
                .keep = page.KeepPatterns()};
    }
    // Each nullopt once its page has been released.
    virtual std::optional<std::string> ReadDrive() const = 0;
    virtual std::optional<FileKinds> ReadKinds() const = 0;
    virtual std::optional<ModeReading> ReadMode() const = 0;
    virtual std::optional<bool> ReadServerMode() const = 0;
};

struct PageRunEnd {
    RunOutcome outcome = RunOutcome::Finished;
    std::string keptReport;  // the report a run to the trash kept; empty otherwise
};

// Runs `run` with `display` as its observer, wrapped in a KeptRunReport when the
// options move to the trash at a removing level; the kept report (or why there is
// none) goes into `report.keptReport`.
PageRunEnd RunKeepingReport(const CleanOptions& options, RunObserver& display, RunReport& report,
                            const std::function<RunOutcome(RunObserver&)>& run);

// What a listing run keeps for a review: the choices it ran with, fixed, and its
// entries.
struct ReviewListing {
    OptionValues values;
    Listing listed;
};

// A listing run with `options`, `display` its observer, that keeps in `kept` what it
// lists for a review.
RunOutcome RunListingForReview(const CleanOptions& options, RunObserver& display,
                               const CancelToken& cancel, RunReport& report, ReviewListing& kept);

// The choices of the run that cleans a review's checked entries: the listing's own, at
// the level and to the trash as the review chose, with no default location (a plan
// takes its entries alone).
OptionValues ReviewCleanValues(OptionValues listing, int level, bool toTrash);

}  // namespace sweepkin
