// The drive page, step 2: the user picks the drive to clean. For now the page holds
// its window, picture and the two moves; the drive box and its information label
// come with the drive list.
#pragma once

#include "pages/wizard_page.h"
#include "ui_drive_page.h"

namespace sweepkin {

class TfrmDrive final : public WizardPage {
    Q_OBJECT

  public:
    explicit TfrmDrive(const PageContext& context);

    // The welcome page has been released (skipped at start): Previous leads nowhere.
    void WelcomeReleased();

  private:
    void butPreviousClick();
    void butNextClick();

    Ui::Drive ui;
};

}  // namespace sweepkin
