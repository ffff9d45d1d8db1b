// The welcome page, step 1: greets the user and leads to the drive page. A double
// click on the picture brings up the internal-information label behind it.
#pragma once

#include "pages/wizard_page.h"
#include "ui_about_page.h"

namespace sweepkin {

class TfrmAbout final : public WizardPage {
    Q_OBJECT

  public:
    explicit TfrmAbout(const PageContext& context);

  protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void FormCreate();
    void butNextClick();
    void butPreviousClick();
    void imgImageDblClick();
    void lblInternalDblClick();

    Ui::About ui;
};

}  // namespace sweepkin
