#include "pages/welcome_page.h"

#include <QEvent>

#include "config/choices.h"
#include "config/page_texts.h"
#include "flow/qt_platform.h"

namespace sweepkin {

WelcomePage::WelcomePage(const PageContext& context) : WizardPage(PageId::Welcome, context) {
    ui.setupUi(this);
    SetUpPage(ui.pictureLabel, ui.nextButton, ui.previousButton);
    ui.pictureLabel->installEventFilter(this);
    ui.creditsLabel->installEventFilter(this);
    connect(ui.nextButton, &QPushButton::clicked, this, &WelcomePage::OnNext);
    connect(ui.previousButton, &QPushButton::clicked, this, &WelcomePage::OnPrevious);
    ui.nextButton->setFocus();
    Guarded([this] { LoadChoices(); });
}

void WelcomePage::LoadChoices() {
    ui.instructionsLabel->setText(ToQString(WelcomeText()));
    ui.creditsLabel->setText(ToQString(CreditsText()));
}

void WelcomePage::OnShow() {
    Flow().WelcomeShown(LoadShowSwitch(SwitchedPage::Welcome));
}

void WelcomePage::OnNext() {
    Guarded([this] {
        SaveShowSwitch(SwitchedPage::Welcome, true);
        Flow().Forward(PageId::Welcome);
    });
}

// Exit: ends the program at once, without asking.
void WelcomePage::OnPrevious() {
    Flow().Back(PageId::Welcome);
}

void WelcomePage::OnPictureDoubleClicked() {
    ui.pictureLabel->hide();
    ui.creditsLabel->show();
}

void WelcomePage::OnCreditsDoubleClicked() {
    ui.creditsLabel->hide();
    ui.pictureLabel->show();
}

bool WelcomePage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == ui.pictureLabel) {
            OnPictureDoubleClicked();
            return true;
        }
        if (watched == ui.creditsLabel) {
            OnCreditsDoubleClicked();
            return true;
        }
    }
    return WizardPage::eventFilter(watched, event);
}

}  // namespace sweepkin
