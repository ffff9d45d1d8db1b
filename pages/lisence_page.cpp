/*
 * Fills the page with a fixed terms text at construction, and when shown passes the flow the Show
 * setting. The final button writes that setting as true and then moves the flow forward, both
 * inside one Guarded call.
 */
#include "pages/lisence_page.h"

#include "config/settings.h"

namespace sweepkin {
namespace {

// A summary of LICENSE, with where to reach the project.
const char* const kTermsText =
    "Sweepkin is free software under the MIT License.\n"
    "Copyright (C) 2026 The Sweepkin developers\n\n"
    "You may use, copy, modify, merge, publish, distribute, sublicense and sell copies of "
    "it, free of charge, provided this copyright notice and the permission notice are "
    "kept in all copies or substantial portions of it.\n\n"
    "Sweepkin is provided \"as is\", without warranty of any kind. In no event shall the "
    "authors be liable for any claim, damages or other liability arising from its use.\n\n"
    "Questions, bug reports and ideas:\n"
    "the issue tracker of the Sweepkin project";

}  // namespace

TfrmLisence::TfrmLisence(const PageContext& context) : WizardPage(PageId::Lisence, context) {
    ui.setupUi(this);
    SetUpPage(ui.imgImage, ui.butNext, ui.butPrevious);
    connect(ui.butNext, &QPushButton::clicked, this, &TfrmLisence::butNextClick);
    ui.butNext->setFocus();
    Guarded([this] { FormCreate(); });
}

void TfrmLisence::FormCreate() {
    // fromUtf8 names the literal's encoding outright, so the text does not depend on the user's
    // locale.
    ui.lblInstructions->setText(QString::fromUtf8(kTermsText));
}

void TfrmLisence::FormShow() {
    Flow().ClosingShown(Settings().ReadBool("Lisence", "Show", true));
}

// Finish.
void TfrmLisence::butNextClick() {
    Guarded([this] {
        Settings().WriteBool("Lisence", "Show", true);
        // Comes after the write, so an exception thrown there leaves the flow on this page.
        Flow().Forward(PageId::Lisence);
    });
}

}  // namespace sweepkin
