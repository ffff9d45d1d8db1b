#include "pages/welcome_page.h"

#include <QCoreApplication>
#include <QEvent>

#include "config/choices.h"
#include "sweepkin/version.h"

namespace sweepkin {
namespace {

// %1 is the version.
const char* const kWelcomeText = QT_TRANSLATE_NOOP(
    "WelcomePage",
    "Welcome to Sweepkin Version %1!\n\n"
    "Sweepkin is a program specially designed to help you in the task of maintaining your "
    "hard disk.\n\n"
    "It has the ability to easily remove your temporary, unneeded and installation files.\n\n"
    "Next you will be asked for the drive to clean and for the options you want to use.\n\n"
    "We encourage you to run Sweepkin at least once a week in order to keep your system "
    "performing well and avoid the slowdown that an excess of unneeded files on your hard "
    "disk brings.");

const char* const kVersionText =
    QT_TRANSLATE_NOOP("WelcomePage", "Sweepkin \nVersion %1 \nBuild 45\n\n\n");
const char* const kCreditLine = QT_TRANSLATE_NOOP("WelcomePage", "By The Sweepkin developers");

QString Translated(const char* text) {
    return QCoreApplication::translate("WelcomePage", text);
}

}  // namespace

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
    const QString version = QStringLiteral(SWEEPKIN_VERSION_MAJOR_MINOR);
    ui.instructionsLabel->setText(Translated(kWelcomeText).arg(version));
    ui.creditsLabel->setText(Translated(kVersionText).arg(version));
    ui.creditsLabel->setText(ui.creditsLabel->text() + Translated(kCreditLine));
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
