// The process page, step 5: runs the clean-up with a progress bar and shows its
// summary. Its state lives in the caption of nextButton: "&Clean" (ready), "&Cancel"
// (running) and "&Next" (finished). The run stays on this thread: RunCleanup pumps
// the event loop, so a Cancel click or a close request is handled inside it.
#pragma once

#include <QString>

#include "engine/run_state.h"
#include "pages/qt_run_display.h"
#include "pages/wizard_page.h"
#include "ui_process_page.h"

namespace sweepkin {

// What a run needs beyond the page: the user's choices, read from the other pages
// while it goes, the program-wide record of the run, and the report log's viewer.
struct CleaningRun {
    const CleanOptions& options;
    CleanRunState& state;
    ReportViewer viewer;
};

class ProcessPage final : public WizardPage {
    Q_OBJECT

  public:
    ProcessPage(const PageContext& context, CleaningRun run);

  protected:
    void OnShow() override;

  private:
    void MakeReady();
    void OnPrevious();
    void OnNext();
    void Clean();

    Ui::ProcessPage ui;
    CleaningRun run_;
};

// "Sweepkin is now cleaning files for drive <drive>" and the plea for patience.
QString RunningText(const QString& drive);

}  // namespace sweepkin
