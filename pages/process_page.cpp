#include "pages/process_page.h"

#include <QCoreApplication>
#include <optional>

#include "config/drive_list.h"
#include "engine/cleanup.h"
#include "engine/restore.h"
#include "engine/run_history.h"
#include "engine/text.h"
#include "flow/message_box.h"
#include "flow/qt_platform.h"

namespace sweepkin {

QString RunningText(const QString& drive) {
    return QCoreApplication::translate(
               "ProcessPage",
               "Sweepkin is now cleaning files for drive %1\n\nPlease, be patient, this could "
               "take several minutes")
        .arg(drive);
}

// Neither button is a default or cancel button here.
ProcessPage::ProcessPage(const PageContext& context, CleaningRun run)
    : WizardPage(PageId::Process, context), run_(std::move(run)) {
    ui.setupUi(this);
    SetUpPage(ui.pictureLabel, nullptr, nullptr);
    // The summary and its notes can outgrow the label's room: it scrolls, framed and
    // filled like a plain label so that a short text looks as on any other page.
    ui.instructionsScroll->viewport()->setAutoFillBackground(false);
    ui.instructionsLabel->setAutoFillBackground(false);
    SetInstructionsText(*ui.instructionsLabel, ui.instructionsLabel->text());
    ui.progressBar->hide();
    connect(ui.previousButton, &QPushButton::clicked, this, &ProcessPage::OnPrevious);
    connect(ui.nextButton, &QPushButton::clicked, this, &ProcessPage::OnNext);
    connect(ui.putBackButton, &QPushButton::clicked, this,
            [this] { Guarded([this] { PutBack(); }); });
    ui.nextButton->setFocus();
}

// The page becomes the active page only by being shown from the cleaning-mode page;
// a focus coming back from a message box is no such change.
void ProcessPage::OnShow() {
    MakeReady();
}

// Ready again. The progress bar, once shown, stays shown.
void ProcessPage::MakeReady() {
    stage_ = Stage::Ready;
    ui.putBackButton->hide();
    keptReport_.clear();
    ui.nextButton->setText(QCoreApplication::translate("ProcessPage", "&Clean"));
    ui.nextButton->setToolTip(QCoreApplication::translate("ProcessPage", "Clean disk"));
    ui.progressBar->setMaximum(100);
    ui.progressBar->setValue(0);
    SetInstructionsText(*ui.instructionsLabel,
                        QCoreApplication::translate(
                            "ProcessPage",
                            "As soon as you click on the Clean button, Sweepkin will proceed to "
                            "clean the selected files from the selected drive"));
}

void ProcessPage::OnPrevious() {
    Flow().Back(PageId::Process);
}

void ProcessPage::OnNext() {
    switch (stage_) {
        case Stage::Ready:
            Clean();
            break;
        case Stage::Running:
            // Reaches here only from inside the run's event pumping: the run stops
            // after the entry it is on. A second click changes nothing.
            cancel_.Request();
            break;
        case Stage::Finished:
            Guarded([this] { Flow().Forward(PageId::Process); });
            break;
    }
}

void ProcessPage::Clean() {
    const std::string drive = run_.options.Drive();
    if (drive.empty()) {
        Boxes().Notify(
            QCoreApplication::translate("ProcessPage", "Choose a drive to clean first.\n")
                .toStdString(),
            kErrorTitle);
        return;
    }

    stage_ = Stage::Running;
    cancel_.Reset();
    ui.previousButton->setEnabled(false);
    ui.nextButton->setText(QCoreApplication::translate("ProcessPage", "&Cancel"));
    ui.nextButton->setToolTip(
        QCoreApplication::translate("ProcessPage", "Cancel the current process"));
    ui.progressBar->show();
    const std::string shownDrive = Escaped(drive);
    SetInstructionsText(*ui.instructionsLabel, RunningText(ToQString(shownDrive)));
    ui.nextButton->repaint();
    ui.instructionsLabel->repaint();

    RunOutcome outcome;
    {
        QtRunDisplay display(*ui.progressBar, *ui.instructionsLabel, Boxes(), run_.viewer);
        // A run to the trash keeps its report, so that it can be put back in one step.
        std::optional<KeptRunReport> kept;
        if (run_.options.ToTrash() && run_.options.Aggressiveness() > 0)
            kept.emplace(SystemFileSystem(), JsonRunLineOf(run_.options, MountPointOf(drive)),
                         display);
        outcome = RunCleanup(run_.options, kept ? static_cast<RunObserver&>(*kept) : display,
                             cancel_, run_.report);
        if (kept) {
            run_.report.keptReport = {kept->Path(), kept->Error()};
            keptReport_ = kept->Path();
        }
    }

    ui.previousButton->setEnabled(true);
    if (outcome == RunOutcome::NoDrive) {
        // The drive went away since it was chosen: nothing was touched.
        MakeReady();
        Boxes().Notify(
            QCoreApplication::translate("ProcessPage", "Sweepkin cannot open drive %1.\n")
                .arg(ToQString(shownDrive))
                .toStdString(),
            kErrorTitle);
        return;
    }
    stage_ = Stage::Finished;
    ui.nextButton->setText(QCoreApplication::translate("ProcessPage", "&Next"));
    ui.nextButton->setToolTip(QCoreApplication::translate("ProcessPage", "Next page"));
    ui.putBackButton->setVisible(!keptReport_.empty());
}

// Puts back what the run moved to the trash, once, and shows what came back and what
// stayed in the trash, and why.
void ProcessPage::PutBack() {
    ui.putBackButton->hide();
    const RestoreOutcome restored =
        RestoreFromReport(keptReport_, {.makeFolders = false, .commandLineHints = false});
    SetInstructionsText(*ui.instructionsLabel, ToQString(restored.summary));
}

}  // namespace sweepkin
