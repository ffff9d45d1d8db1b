/*
 * Fills the page's controls from the saved settings while the page is built, and saves them again
 * only when Next is pressed, just before the flow moves forward. Going back writes nothing, though
 * the controls keep what was chosen.
 */
#include "pages/options2_page.h"

#include "pages/page_art.h"
#include "config/settings.h"

namespace sweepkin {

// Neither button is a default or cancel button here: Enter and Esc mean nothing
// page-wide.
TfrmOptions2::TfrmOptions2(const PageContext& context) : WizardPage(PageId::Options2, context) {
    ui.setupUi(this);
    // This page's notice has always named the first release.
    ui.imgImage->setToolTip(CopyrightNotice(QStringLiteral("1.0")));
    SetUpPage(ui.imgImage, nullptr, nullptr);
    connect(ui.butPrevious, &QPushButton::clicked, this, &TfrmOptions2::butPreviousClick);
    connect(ui.butNext, &QPushButton::clicked, this, &TfrmOptions2::butNextClick);
    ui.butNext->setFocus();
    Guarded([this] { FormCreate(); });
}

void TfrmOptions2::FormCreate() {
    const Settings settings;
    ui.chkDefault->setChecked(settings.ReadBool("Options", "Default", true));
    // The track bar brings the value into 0 to 3.
    ui.tckAgressivity->setValue(settings.ReadInteger("Options", "Agressivity", 2));
    // Only 0 and 1 have a button of their own; any other stored number, such as 7, selects View,
    // as the default of 2 does.
    switch (settings.ReadInteger("Options", "Report", 2)) {
        case 0:
            ui.optDisable->setChecked(true);
            break;
        case 1:
            ui.optCreate->setChecked(true);
            break;
        default:
            ui.optView->setChecked(true);
            break;
    }
}

ReportMode TfrmOptions2::Report() const {
    if (ui.optDisable->isChecked()) return ReportMode::Disabled;
    if (ui.optCreate->isChecked()) return ReportMode::Create;
    return ReportMode::View;
}

void TfrmOptions2::butPreviousClick() {
    Flow().Back(PageId::Options2);
}

void TfrmOptions2::butNextClick() {
    Guarded([this] {
        Settings settings;
        settings.WriteBool("Options", "Default", CleanDefault());
        settings.WriteInteger("Options", "Agressivity", Aggressiveness());
        // Stores the enumerator's own number, so ReportMode must keep Disabled at 0 and Create at
        // 1 for FormCreate to select the same button again.
        settings.WriteInteger("Options", "Report", static_cast<int>(Report()));
        // Comes last, so that an exception from a write leaves the page where it is.
        Flow().Forward(PageId::Options2);
    });
}

}  // namespace sweepkin
