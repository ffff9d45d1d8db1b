#include "pages/options_page.h"

namespace sweepkin {

// Neither button is a default or cancel button here: Enter and Esc mean nothing
// page-wide.
TfrmOptions::TfrmOptions(const PageContext& context) : WizardPage(PageId::Options, context) {
    ui.setupUi(this);
    SetUpPage(ui.imgImage, nullptr, nullptr);
    connect(ui.butPrevious, &QPushButton::clicked, this, &TfrmOptions::butPreviousClick);
    connect(ui.butNext, &QPushButton::clicked, this, &TfrmOptions::butNextClick);
    ui.butNext->setFocus();
}

void TfrmOptions::butPreviousClick() {
    Flow().Back(PageId::Options);
}

void TfrmOptions::butNextClick() {
    Guarded([this] { Flow().Forward(PageId::Options); });
}

}  // namespace sweepkin
