// The cleaning-mode page, step 4: whether the default junk locations are emptied
// first, the aggressiveness level (0 lists only, 1 to 3 remove) and what becomes of
// the report log. Its controls hold the choices while the program runs; the cleaning
// run reads them there.
#pragma once

#include "engine/run_state.h"
#include "pages/wizard_page.h"
#include "ui_options2_page.h"

namespace sweepkin {

class TfrmOptions2 final : public WizardPage {
    Q_OBJECT

  public:
    explicit TfrmOptions2(const PageContext& context);

    bool CleanDefault() const { return ui.chkDefault->isChecked(); }
    int Aggressiveness() const { return ui.tckAgressivity->value(); }
    // The buttons are tested in the order Disabled, Create; anything else is View.
    ReportMode Report() const;

  private:
    void FormCreate();
    void butPreviousClick();
    void butNextClick();

    Ui::Options2 ui;
};

}  // namespace sweepkin
