#include "pages/cleaning_mode_page.h"

#include "config/choices.h"
#include "pages/page_art.h"

namespace sweepkin {

// Neither button is a default or cancel button here: Enter and Esc mean nothing
// page-wide.
CleaningModePage::CleaningModePage(const PageContext& context)
    : WizardPage(PageId::CleaningMode, context) {
    ui.setupUi(this);
    // This page's notice has always named the first release.
    ui.pictureLabel->setToolTip(CopyrightNotice(QStringLiteral("1.0")));
    SetUpPage(ui.pictureLabel, nullptr, nullptr);
    connect(ui.previousButton, &QPushButton::clicked, this, &CleaningModePage::OnPrevious);
    connect(ui.nextButton, &QPushButton::clicked, this, &CleaningModePage::OnNext);
    ui.nextButton->setFocus();
    Guarded([this] { LoadChoices(); });
}

void CleaningModePage::LoadChoices() {
    const Choices choices = LoadSavedChoices();
    const CleaningMode& mode = choices.mode;
    keep_ = choices.keep;
    trashDays_ = mode.trashDays;
    ui.defaultLocationsBox->setChecked(mode.cleanDefault);
    ui.aggressivenessSlider->setValue(mode.aggressiveness);
    switch (mode.report) {
        case ReportMode::Disabled:
            ui.reportDisabledButton->setChecked(true);
            break;
        case ReportMode::Create:
            ui.reportCreateButton->setChecked(true);
            break;
        case ReportMode::View:
            ui.reportViewButton->setChecked(true);
            break;
    }
    ui.trashBox->setChecked(mode.toTrash);
}

ReportMode CleaningModePage::Report() const {
    if (ui.reportDisabledButton->isChecked()) return ReportMode::Disabled;
    if (ui.reportCreateButton->isChecked()) return ReportMode::Create;
    return ReportMode::View;
}

void CleaningModePage::OnPrevious() {
    Flow().Back(PageId::CleaningMode);
}

void CleaningModePage::OnNext() {
    Guarded([this] {
        SaveCleaningMode({.cleanDefault = CleanDefault(),
                          .aggressiveness = Aggressiveness(),
                          .report = Report(),
                          .toTrash = ToTrash()});
        // The file then shows the keep list the run honours, for the user to edit.
        SaveDefaultKeepListIfMissing();
        Flow().Forward(PageId::CleaningMode);
    });
}

}  // namespace sweepkin
