// The process page, step 5: runs the clean-up with a progress bar and shows its
// summary. It is ready (nextButton reads "&Clean"), running ("&Cancel") or finished
// ("&Next"). The run stays on this thread: the run's progress calls pump the event
// loop, so a Cancel click or a close request is handled inside it. A run to the trash
// keeps its report (engine/run_history.h); once it is over, putBackButton puts back
// what it moved and shows what could not come back. A listing run keeps what it
// listed in memory (engine/listing.h); reviewButton opens it in a ReviewDialog, and
// the entries the user keeps checked there are cleaned here, through the same run
// display, at the level and to the trash as chosen there. Such a run uses the
// listing up. Where the drive holds files only the administrator may remove,
// adminButton ("Clean as administrator") offers one run of sweepkin-run through
// pkexec instead (admin_run.h): the same Cancel, bar and summary, from the runner's
// stream; it keeps no report here, so Put back and Review are not offered after it.
#pragma once

#include <functional>
#include <string>

#include "config/page_texts.h"
#include "engine/run_observer.h"
#include "engine/run_options.h"
#include "engine/run_report.h"
#include "pages/admin_run.h"
#include "pages/listing_model.h"
#include "pages/qt_run_display.h"
#include "pages/review_dialog.h"
#include "pages/wizard_page.h"
#include "ui_process_page.h"

class QFocusFrame;

namespace sweepkin {

// What a run needs beyond the page: the user's choices, read from the other pages
// while it goes, the program's record of the last run, and the report log's viewer.
struct CleaningRun {
    const CleanOptions& options;
    RunReport& report;
    ReportViewer viewer;
};

class ProcessPage final : public WizardPage {
    Q_OBJECT

  public:
    ProcessPage(const PageContext& context, CleaningRun run);

    // Where the administrator's run finds its programs and when it is offered; the
    // system's unless a test gives its own. Takes effect at once when Ready.
    void SetAdministratorRun(AdministratorRunSetup setup);

  protected:
    void OnShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void MakeReady();
    void OnPrevious();
    void OnNext();
    void Clean();
    void CleanAsAdministrator();
    // The running stage for a run on `shownDrive`: Cancel, the bar, the running text.
    void ShowRunning(const std::string& shownDrive);
    // The run is over: Next leads on.
    void ShowFinished();
    void PutBack();
    void Review();
    void CleanChecked();
    // Runs `run` with this page as its display (the progress bar, Cancel, the
    // summary and its notes), keeping the report of a run to the trash.
    void RunAndShow(const CleanOptions& options,
                    const std::function<RunOutcome(RunObserver&)>& run);
    void ForgetListing();
    void ShowNextButton();

    using Stage = ProcessStage;

    Ui::ProcessPage ui;
    QFocusFrame* summaryFocus_ = nullptr;
    CleaningRun run_;
    Stage stage_ = Stage::Ready;
    CancelToken cancel_;
    AdministratorRunSetup adminSetup_;
    AdministratorRun* adminRun_ = nullptr;  // while one goes
    std::string keptReport_;                // the report the last run to the trash kept
    // The last listing run's entries and its choices, while they may be reviewed;
    // both children of the page, released with the review window.
    ListingModel* listing_ = nullptr;
    ReviewDialog* review_ = nullptr;
    OptionValues listingValues_;
};

}  // namespace sweepkin
