// The file-kind page, step 3: which kinds of files a cleaning run removes. For now
// the page holds its window, picture and the two moves; the three kind check boxes
// come with the cleaning engine.
#pragma once

#include "pages/wizard_page.h"
#include "ui_options_page.h"

namespace sweepkin {

class TfrmOptions final : public WizardPage {
    Q_OBJECT

  public:
    explicit TfrmOptions(const PageContext& context);

  private:
    void butPreviousClick();
    void butNextClick();

    Ui::Options ui;
};

}  // namespace sweepkin
