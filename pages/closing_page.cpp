/*
 * Shows the distribution terms, put into the label once at construction, and when shown hands the
 * flow the saved show switch. Finish stores that switch as on and only then moves the flow
 * forward, both inside one Guarded call.
 */
#include "pages/closing_page.h"

#include "config/choices.h"
#include "config/page_texts.h"
#include "flow/qt_platform.h"

namespace sweepkin {
ClosingPage::ClosingPage(const PageContext& context) : WizardPage(PageId::Closing, context) {
    ui.setupUi(this);
    SetUpPage(ui.pictureLabel, ui.nextButton, ui.previousButton);
    connect(ui.nextButton, &QPushButton::clicked, this, &ClosingPage::OnNext);
    ui.nextButton->setFocus();
    Guarded([this] { LoadChoices(); });
}

void ClosingPage::LoadChoices() {
    ui.instructionsLabel->setText(ToQString(TermsText()));
}

void ClosingPage::OnShow() {
    Flow().ClosingShown(LoadShowSwitch(SwitchedPage::Closing));
}

// Finish.
void ClosingPage::OnNext() {
    Guarded([this] {
        SaveShowSwitch(SwitchedPage::Closing, true);
        Flow().Forward(PageId::Closing);
    });
}

}  // namespace sweepkin
