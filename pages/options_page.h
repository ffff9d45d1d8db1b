// The file-kind page, step 3: which kinds of files a cleaning run removes. The page
// refuses to go on with no kind marked and asks before the installation kind is
// marked. Its check boxes hold the choices while the program runs; the cleaning run
// reads them for every entry.
#pragma once

#include "pages/wizard_page.h"
#include "ui_options_page.h"

namespace sweepkin {

class TfrmOptions final : public WizardPage {
    Q_OBJECT

  public:
    explicit TfrmOptions(const PageContext& context);

    bool Temporary() const { return ui.chkTemporary->isChecked(); }
    bool Unneeded() const { return ui.chkUnneeded->isChecked(); }
    bool Installation() const { return ui.chkInstallation->isChecked(); }

  private:
    void FormCreate();
    void chkInstallationClick();
    void butPreviousClick();
    void butNextClick();

    Ui::Options ui;
};

}  // namespace sweepkin
