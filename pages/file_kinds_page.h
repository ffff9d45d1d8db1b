// The file-kind page, step 3: which kinds of files a cleaning run removes. The page
// refuses to go on with no kind marked and asks before the installation kind is
// marked. Its check boxes hold the choices while the program runs; the cleaning run
// reads them for every entry.
#pragma once

#include "pages/wizard_page.h"
#include "ui_file_kinds_page.h"

namespace sweepkin {

class FileKindsPage final : public WizardPage {
    Q_OBJECT

  public:
    explicit FileKindsPage(const PageContext& context);

    bool Temporary() const { return ui.temporaryBox->isChecked(); }
    bool Unneeded() const { return ui.unneededBox->isChecked(); }
    bool Installation() const { return ui.installationBox->isChecked(); }

  private:
    void LoadChoices();
    void OnInstallationToggled();
    void OnPrevious();
    void OnNext();

    Ui::FileKindsPage ui;
};

}  // namespace sweepkin
