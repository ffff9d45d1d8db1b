#include "pages/cleaning_mode_page.h"

#include "config/settings.h"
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
    const Settings settings;
    ui.defaultLocationsBox->setChecked(settings.ReadBool("Options", "Default", true));
    // The track bar brings the value into 0 to 3.
    ui.aggressivenessSlider->setValue(settings.ReadInteger("Options", "Agressivity", 2));
    switch (settings.ReadInteger("Options", "Report", 2)) {
        case 0:
            ui.reportDisabledButton->setChecked(true);
            break;
        case 1:
            ui.reportCreateButton->setChecked(true);
            break;
        default:
            ui.reportViewButton->setChecked(true);
            break;
    }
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
        Settings settings;
        settings.WriteBool("Options", "Default", CleanDefault());
        settings.WriteInteger("Options", "Agressivity", Aggressiveness());
        settings.WriteInteger("Options", "Report", static_cast<int>(Report()));
        Flow().Forward(PageId::CleaningMode);
    });
}

}  // namespace sweepkin
