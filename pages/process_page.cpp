#include "pages/process_page.h"

#include "engine/cleanup.h"

namespace sweepkin {
namespace {

const QString kClean = QStringLiteral("&Clean");
const QString kCancel = QStringLiteral("&Cancel");

const QString kReadyText = QStringLiteral(
    "As soon as you click on the Clean button, Sweepkin will proceed to clean the selected "
    "files from the selected drive");

}  // namespace

QString RunningText(const QString& drive) {
    return QStringLiteral("Sweepkin is now cleaning files for drive ") + drive +
           QStringLiteral("\n\nPlease, be patient, this could take several minutes");
}

// Neither button is a default or cancel button here.
TfrmProcess::TfrmProcess(const PageContext& context, CleaningRun run)
    : WizardPage(PageId::Process, context), run_(std::move(run)) {
    ui.setupUi(this);
    SetUpPage(ui.imgImage, nullptr, nullptr);
    // The summary and its notes can outgrow the label's room: it scrolls, framed and
    // filled like a plain label so that a short text looks as on any other page.
    ui.scrInstructions->viewport()->setAutoFillBackground(false);
    ui.lblInstructions->setAutoFillBackground(false);
    SetInstructionsText(*ui.lblInstructions, ui.lblInstructions->text());
    ui.pgbProgress->hide();
    connect(ui.butPrevious, &QPushButton::clicked, this, &TfrmProcess::butPreviousClick);
    connect(ui.butNext, &QPushButton::clicked, this, &TfrmProcess::butNextClick);
    ui.butNext->setFocus();
}

// The page becomes the active page only by being shown from the cleaning-mode page;
// a focus coming back from a message box is no such change.
void TfrmProcess::FormShow() {
    FormActivate();
}

// Ready again. The progress bar, once shown, stays shown.
void TfrmProcess::FormActivate() {
    ui.butNext->setText(kClean);
    ui.butNext->setToolTip(QStringLiteral("Clean disk"));
    ui.pgbProgress->setMaximum(100);
    ui.pgbProgress->setValue(0);
    SetInstructionsText(*ui.lblInstructions, kReadyText);
}

void TfrmProcess::butPreviousClick() {
    Flow().Back(PageId::Process);
}

void TfrmProcess::butNextClick() {
    const QString caption = ui.butNext->text();
    if (caption == kClean) {
        Clean();
    } else if (caption == kCancel) {
        // Reaches here only from inside the run's event pumping: the run stops after
        // the entry it is on. A second click changes nothing.
        run_.state.CancelRequested = true;
    } else {
        Guarded([this] { Flow().Forward(PageId::Process); });
    }
}

void TfrmProcess::Clean() {
    const std::string drive = run_.options.Drive();
    if (drive.empty()) {
        Boxes().Notify("Choose a drive to clean first.\n", "Sweepkin - Error -");
        return;
    }

    ui.butPrevious->setEnabled(false);
    ui.butNext->setText(kCancel);
    ui.butNext->setToolTip(QStringLiteral("Cancel the current process"));
    ui.pgbProgress->show();
    SetInstructionsText(*ui.lblInstructions, RunningText(QString::fromStdString(drive)));
    ui.butNext->repaint();
    ui.lblInstructions->repaint();

    RunOutcome outcome;
    {
        QtRunDisplay display(*ui.pgbProgress, *ui.lblInstructions, Boxes(), run_.viewer);
        outcome = RunCleanup(run_.options, display, run_.state);
    }

    ui.butPrevious->setEnabled(true);
    if (outcome == RunOutcome::NoDrive) {
        // The drive went away since it was chosen: nothing was touched.
        FormActivate();
        Boxes().Notify("Sweepkin cannot open drive " + drive + ".\n", "Sweepkin - Error -");
        return;
    }
    ui.butNext->setText(QStringLiteral("&Next"));
    ui.butNext->setToolTip(QStringLiteral("Next page"));
}

}  // namespace sweepkin
