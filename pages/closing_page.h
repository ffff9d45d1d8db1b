// The closing page, step 6: shows the program's distribution terms. Once it is up,
// the first four pages are gone and there is no way back.
#pragma once

#include "pages/wizard_page.h"
#include "ui_closing_page.h"

namespace sweepkin {

class ClosingPage final : public WizardPage {
    Q_OBJECT

  public:
    explicit ClosingPage(const PageContext& context);

  protected:
    void OnShow() override;

  private:
    void LoadChoices();
    void OnNext();

    Ui::ClosingPage ui;
};

}  // namespace sweepkin
