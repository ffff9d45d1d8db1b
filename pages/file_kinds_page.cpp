#include "pages/file_kinds_page.h"

#include "config/choices.h"
#include "config/page_texts.h"

namespace sweepkin {

// Next is the default button: no control here takes Enter itself. Esc means nothing.
FileKindsPage::FileKindsPage(const PageContext& context) : WizardPage(PageId::FileKinds, context) {
    ui.setupUi(this);
    SetUpPage(ui.pictureLabel, ui.nextButton, nullptr);
    // Every change of state, also one made by the program, as the check box's click
    // event of the platform the page was drawn for.
    connect(ui.installationBox, &QCheckBox::toggled, this, &FileKindsPage::OnInstallationToggled);
    connect(ui.previousButton, &QPushButton::clicked, this, &FileKindsPage::OnPrevious);
    connect(ui.nextButton, &QPushButton::clicked, this, &FileKindsPage::OnNext);
    ui.nextButton->setFocus();
    Guarded([this] { LoadChoices(); });
}

void FileKindsPage::LoadChoices() {
    const FileKinds kinds = LoadSavedChoices().kinds;
    ui.temporaryBox->setChecked(kinds.temporary);
    ui.unneededBox->setChecked(kinds.unneeded);
    ui.installationBox->setChecked(kinds.installation);
}

void FileKindsPage::OnInstallationToggled() {
    // Not while the box is loaded at creation.
    if (!isVisible()) return;
    // Draw the new state before the question covers the page.
    ui.installationBox->repaint();
    if (!ui.installationBox->isChecked()) return;
    const Answer answer = Boxes().Ask(InstallationQuestion(), kWarningTitle);
    // The box has no owner window: the focus comes back to the page and its box.
    activateWindow();
    ui.installationBox->setFocus();
    // Unchecking comes back here, finds the box clear and asks nothing.
    if (answer == Answer::No) ui.installationBox->setChecked(false);
}

void FileKindsPage::OnPrevious() {
    Flow().Back(PageId::FileKinds);
}

void FileKindsPage::OnNext() {
    const FileKinds kinds{
        .temporary = Temporary(), .unneeded = Unneeded(), .installation = Installation()};
    if (!AnyKindMarked(kinds)) {
        Boxes().Notify(NoKindMessage(), kErrorTitle);
        return;
    }
    Guarded([this, &kinds] {
        SaveFileKinds(kinds);
        Flow().Forward(PageId::FileKinds);
    });
}

}  // namespace sweepkin
