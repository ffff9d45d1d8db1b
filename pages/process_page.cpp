#include "pages/process_page.h"

namespace sweepkin {

// Neither button is a default or cancel button here.
TfrmProcess::TfrmProcess(const PageContext& context) : WizardPage(PageId::Process, context) {
    ui.setupUi(this);
    SetUpPage(ui.imgImage, nullptr, nullptr);
    connect(ui.butPrevious, &QPushButton::clicked, this, &TfrmProcess::butPreviousClick);
    connect(ui.butNext, &QPushButton::clicked, this, &TfrmProcess::butNextClick);
    ui.butNext->setFocus();
}

void TfrmProcess::butPreviousClick() {
    Flow().Back(PageId::Process);
}

void TfrmProcess::butNextClick() {
    Guarded([this] { Flow().Forward(PageId::Process); });
}

}  // namespace sweepkin
