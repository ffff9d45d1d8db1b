#include "pages/closing_page.h"

#include <QCoreApplication>

#include "config/choices.h"
#include "sweepkin/version.h"

namespace sweepkin {
namespace {

// A summary of LICENSE, with where to reach the project. %1 is the copyright line.
const char* const kTermsText = QT_TRANSLATE_NOOP(
    "ClosingPage",
    "Sweepkin is free software under the MIT License.\n%1\n\n"
    "You may use, copy, modify, merge, publish, distribute, sublicense and sell copies of "
    "it, free of charge, provided this copyright notice and the permission notice are "
    "kept in all copies or substantial portions of it.\n\n"
    "Sweepkin is provided \"as is\", without warranty of any kind. In no event shall the "
    "authors be liable for any claim, damages or other liability arising from its use.\n\n"
    "Questions, bug reports and ideas:\n"
    "the issue tracker of the Sweepkin project");

}  // namespace

ClosingPage::ClosingPage(const PageContext& context) : WizardPage(PageId::Closing, context) {
    ui.setupUi(this);
    SetUpPage(ui.pictureLabel, ui.nextButton, ui.previousButton);
    connect(ui.nextButton, &QPushButton::clicked, this, &ClosingPage::OnNext);
    ui.nextButton->setFocus();
    Guarded([this] { LoadChoices(); });
}

void ClosingPage::LoadChoices() {
    ui.instructionsLabel->setText(QCoreApplication::translate("ClosingPage", kTermsText)
                                      .arg(QStringLiteral(SWEEPKIN_COPYRIGHT)));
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
