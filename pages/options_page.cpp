#include "pages/options_page.h"

#include "config/settings.h"

namespace sweepkin {

// Neither button is a default or cancel button here: Enter and Esc mean nothing
// page-wide.
TfrmOptions::TfrmOptions(const PageContext& context) : WizardPage(PageId::Options, context) {
    ui.setupUi(this);
    SetUpPage(ui.imgImage, nullptr, nullptr);
    // Every change of state, also one made by the program, as the check box's click
    // event of the platform the page was drawn for.
    connect(ui.chkInstallation, &QCheckBox::toggled, this, &TfrmOptions::chkInstallationClick);
    connect(ui.butPrevious, &QPushButton::clicked, this, &TfrmOptions::butPreviousClick);
    connect(ui.butNext, &QPushButton::clicked, this, &TfrmOptions::butNextClick);
    ui.butNext->setFocus();
    Guarded([this] { FormCreate(); });
}

void TfrmOptions::FormCreate() {
    const Settings settings;
    ui.chkTemporary->setChecked(settings.ReadBool("Options", "Temporary", true));
    ui.chkUnneeded->setChecked(settings.ReadBool("Options", "Unneeded", true));
    ui.chkInstallation->setChecked(settings.ReadBool("Options", "Installation", false));
}

void TfrmOptions::chkInstallationClick() {
    // Not while the box is loaded at creation.
    if (!isVisible()) return;
    // Draw the new state before the question covers the page.
    ui.chkInstallation->repaint();
    if (!ui.chkInstallation->isChecked()) return;
    const Answer answer = Boxes().Ask(
        "If you select to delete your installation\nfiles, you will not be able to reinstall "
        "the software using those\nfiles.\n\nAre you sure you want to clean this kind of files?",
        "Sweepkin - Warning -");
    // Unchecking comes back here, finds the box clear and asks nothing.
    if (answer == Answer::No) ui.chkInstallation->setChecked(false);
}

void TfrmOptions::butPreviousClick() {
    Flow().Back(PageId::Options);
}

void TfrmOptions::butNextClick() {
    if (!Temporary() && !Unneeded() && !Installation()) {
        Boxes().Notify("Probably you may want to delete some kind of files\nfrom your system.\n",
                       "Sweepkin - Error -");
        return;
    }
    Guarded([this] {
        Settings settings;
        settings.WriteBool("Options", "Temporary", Temporary());
        settings.WriteBool("Options", "Unneeded", Unneeded());
        settings.WriteBool("Options", "Installation", Installation());
        Flow().Forward(PageId::Options);
    });
}

}  // namespace sweepkin
