#include "pages/drive_page.h"

namespace sweepkin {

TfrmDrive::TfrmDrive(const PageContext& context) : WizardPage(PageId::Drive, context) {
    ui.setupUi(this);
    SetUpPage(ui.imgImage, ui.butNext, ui.butPrevious);
    connect(ui.butPrevious, &QPushButton::clicked, this, &TfrmDrive::butPreviousClick);
    connect(ui.butNext, &QPushButton::clicked, this, &TfrmDrive::butNextClick);
    ui.butNext->setFocus();
}

void TfrmDrive::WelcomeReleased() {
    ui.butPrevious->setEnabled(Flow().CanGoBack(PageId::Drive));
}

void TfrmDrive::butPreviousClick() {
    Flow().Back(PageId::Drive);
}

void TfrmDrive::butNextClick() {
    Guarded([this] { Flow().Forward(PageId::Drive); });
}

}  // namespace sweepkin
