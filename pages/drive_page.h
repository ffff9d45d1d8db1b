// The drive page, step 2: the user picks the drive to clean from the drives the
// wizard was given, and the page describes the chosen one (type and space). The box
// is the only store of the choice while the program runs: the cleaning run takes the
// drive from here, as the mount point's bytes kept beside each entry's text. Next
// saves the position and, so that sweepkin-run can tell when the position has come
// to name another drive, the mount point; a start selects the drive by that mount
// point and, where it is no longer listed, selects none and says so.
#pragma once

#include <string>
#include <vector>

#include "config/drive_list.h"
#include "pages/wizard_page.h"
#include "ui_drive_page.h"

namespace sweepkin {

class DrivePage final : public WizardPage {
    Q_OBJECT

  public:
    DrivePage(const PageContext& context, const std::vector<DriveEntry>& drives);

    // The welcome page has been released (skipped at start): Previous leads nowhere.
    void WelcomeReleased();

    // The mount point of the selected entry; empty when nothing is selected.
    std::string SelectedDrive() const;

  private:
    void LoadChoices(const std::vector<DriveEntry>& drives);
    void OnDriveChosen();
    void UpdateDriveInfo();
    bool FitsInformation(const QString& text) const;
    void OnPrevious();
    void OnNext();

    Ui::DrivePage ui;
    std::string savedDriveMissing_;  // what the page says while the saved drive is gone
};

}  // namespace sweepkin
