// The process page, step 5: runs the clean-up with a progress bar and shows its
// summary. It is ready (nextButton reads "&Clean"), running ("&Cancel") or finished
// ("&Next"). The run stays on this thread: the run's progress calls pump the event
// loop, so a Cancel click or a close request is handled inside it. A run to the trash
// keeps its report (engine/run_history.h); once it is over, putBackButton puts back
// what it moved and shows what could not come back.
#pragma once

#include <QString>
#include <string>

#include "engine/run_observer.h"
#include "engine/run_options.h"
#include "engine/run_report.h"
#include "pages/qt_run_display.h"
#include "pages/wizard_page.h"
#include "ui_process_page.h"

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

  protected:
    void OnShow() override;

  private:
    void MakeReady();
    void OnPrevious();
    void OnNext();
    void Clean();
    void PutBack();

    enum class Stage { Ready, Running, Finished };

    Ui::ProcessPage ui;
    CleaningRun run_;
    Stage stage_ = Stage::Ready;
    CancelToken cancel_;
    std::string keptReport_;  // the report the last run to the trash kept
};

// "Sweepkin is now cleaning files for drive <drive>" and the plea for patience.
QString RunningText(const QString& drive);

}  // namespace sweepkin
