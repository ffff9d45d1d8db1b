// The cleaning-mode page, step 4: default locations, aggressiveness and report mode.
// For now the page holds its window, picture and the two moves; its controls come
// with the cleaning engine.
#pragma once

#include "pages/wizard_page.h"
#include "ui_options2_page.h"

namespace sweepkin {

class TfrmOptions2 final : public WizardPage {
    Q_OBJECT

  public:
    explicit TfrmOptions2(const PageContext& context);

  private:
    void butPreviousClick();
    void butNextClick();

    Ui::Options2 ui;
};

}  // namespace sweepkin
