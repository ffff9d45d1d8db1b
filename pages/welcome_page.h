// The welcome page, step 1: greets the user and leads to the drive page. A double
// click on the picture brings up the internal-information label behind it.
#pragma once

#include "pages/wizard_page.h"
#include "ui_welcome_page.h"

namespace sweepkin {

class WelcomePage final : public WizardPage {
    Q_OBJECT

  public:
    explicit WelcomePage(const PageContext& context);

  protected:
    void OnShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void LoadChoices();
    void OnNext();
    void OnPrevious();
    void OnPictureDoubleClicked();
    void OnCreditsDoubleClicked();

    Ui::WelcomePage ui;
};

}  // namespace sweepkin
