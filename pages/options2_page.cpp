#include "pages/options2_page.h"

#include "pages/page_art.h"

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
}

void TfrmOptions2::butPreviousClick() {
    Flow().Back(PageId::Options2);
}

void TfrmOptions2::butNextClick() {
    Guarded([this] { Flow().Forward(PageId::Options2); });
}

}  // namespace sweepkin
