/*
 * Fills in the wizard's first page, ties its two buttons to the page flow and swaps a picture for
 * a label on double click. The constructor creates the widgets before FormCreate writes their
 * texts. On show, the stored switch goes to the flow, which decides whether the page is skipped.
 */
#include "pages/about_page.h"

#include <QEvent>

#include "config/settings.h"

namespace sweepkin {
namespace {

const char* const kWelcomeText =
    "Welcome to Sweepkin Version 1.1!\n\n"
    "Sweepkin is a software specially designed to help you in the task of mantaining your "
    "hard disk.\n\n"
    "It has the ability to easily remove your temporary, not needed, and installation files\n\n"
    "Next you will be asked for the drive to clean and for the options you want to use.\n\n"
    "We encourage you to run Sweepkin at least once a week in order to keep fine your system "
    "performance and avoid the degradation that represents the excess of unneded files in your "
    "hard disk";

const char* const kVersionText = "Sweepkin \nVersion 1.1 \nBuild 45\n\n\n";
const char* const kCreditLine = "By The Sweepkin developers";

}  // namespace

TfrmAbout::TfrmAbout(const PageContext& context) : WizardPage(PageId::About, context) {
    ui.setupUi(this);
    SetUpPage(ui.imgImage, ui.butNext, ui.butPrevious);
    // Double clicks on these two widgets reach the page through eventFilter, which tells them
    // apart by the watched object.
    ui.imgImage->installEventFilter(this);
    ui.lblInternal->installEventFilter(this);
    connect(ui.butNext, &QPushButton::clicked, this, &TfrmAbout::butNextClick);
    connect(ui.butPrevious, &QPushButton::clicked, this, &TfrmAbout::butPreviousClick);
    ui.butNext->setFocus();
    Guarded([this] { FormCreate(); });
}

void TfrmAbout::FormCreate() {
    ui.lblInstructions->setText(QString::fromUtf8(kWelcomeText));
    ui.lblInternal->setText(QString::fromUtf8(kVersionText));
    // Appends to the text just set; its three closing line feeds leave two blank lines above the
    // credit.
    ui.lblInternal->setText(ui.lblInternal->text() + QString::fromUtf8(kCreditLine));
}

void TfrmAbout::FormShow() {
    Flow().WelcomeShown(Settings().ReadBool("About", "Show", true));
}

void TfrmAbout::butNextClick() {
    Guarded([this] {
        // Written before the move, so an exception here leaves the user on this page.
        Settings().WriteBool("About", "Show", true);
        Flow().Forward(PageId::About);
    });
}

// Exit: ends the program at once, without asking.
void TfrmAbout::butPreviousClick() {
    Flow().Back(PageId::About);
}

// Hides one widget and shows the other; lblInternalDblClick does the reverse, so repeated double
// clicks alternate between them.
void TfrmAbout::imgImageDblClick() {
    ui.imgImage->hide();
    ui.lblInternal->show();
}

void TfrmAbout::lblInternalDblClick() {
    ui.lblInternal->hide();
    ui.imgImage->show();
}

// Returning true consumes the double click, so the widget itself never receives it. Every other
// event goes on to the base class's filter.
bool TfrmAbout::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == ui.imgImage) {
            imgImageDblClick();
            return true;
        }
        if (watched == ui.lblInternal) {
            lblInternalDblClick();
            return true;
        }
    }
    return WizardPage::eventFilter(watched, event);
}

}  // namespace sweepkin
