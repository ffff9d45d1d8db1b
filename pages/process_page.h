// The process page, step 5: runs the clean-up with a progress bar and shows its
// summary. For now the page holds its window, picture and the two moves, and its
// Next leads straight on to the closing page; the run comes with the cleaning engine.
#pragma once

#include "pages/wizard_page.h"
#include "ui_process_page.h"

namespace sweepkin {

class TfrmProcess final : public WizardPage {
    Q_OBJECT

  public:
    explicit TfrmProcess(const PageContext& context);

  private:
    void butPreviousClick();
    void butNextClick();

    Ui::Process ui;
};

}  // namespace sweepkin
