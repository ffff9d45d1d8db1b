// The closing page, step 6: shows the program's distribution terms. Once it is up,
// the first four pages are gone and there is no way back.
#pragma once

#include "pages/wizard_page.h"
#include "ui_lisence_page.h"

namespace sweepkin {

class TfrmLisence final : public WizardPage {
    Q_OBJECT

  public:
    explicit TfrmLisence(const PageContext& context);

  protected:
    void FormShow() override;

  private:
    void FormCreate();
    void butNextClick();

    Ui::Lisence ui;
};

}  // namespace sweepkin
