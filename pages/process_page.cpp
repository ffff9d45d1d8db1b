#include "pages/process_page.h"

#include <QFile>
#include <QFileInfo>
#include <QFocusFrame>
#include <QKeyEvent>
#include <QScrollBar>
#include <algorithm>
#include <vector>

#include "config/page_run.h"
#include "engine/cleanup.h"
#include "engine/listing.h"
#include "engine/report_log.h"
#include "engine/restore.h"
#include "engine/summary.h"
#include "engine/text.h"
#include "engine/translate.h"
#include "flow/message_box.h"
#include "flow/qt_platform.h"

namespace sweepkin {
namespace {

bool IsRegularFileAt(const std::string& folder, std::string_view name) {
    const QFileInfo info(
        QFile::decodeName(QByteArray::fromStdString(folder + "/" + std::string(name))));
    return info.isFile() && !info.isSymLink();
}

}  // namespace

// No cancel button here; Next is the default button only once a run is over.
ProcessPage::ProcessPage(const PageContext& context, CleaningRun run)
    : WizardPage(PageId::Process, context),
      run_(std::move(run)),
      adminSetup_(SystemAdministratorRun()) {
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
    connect(ui.adminButton, &QPushButton::clicked, this,
            [this] { Guarded([this] { CleanAsAdministrator(); }); });
    connect(ui.putBackButton, &QPushButton::clicked, this,
            [this] { Guarded([this] { PutBack(); }); });
    connect(ui.reviewButton, &QPushButton::clicked, this,
            [this] { Guarded([this] { Review(); }); });
    // The summary takes the focus, so that the keys scroll it; having no frame, it
    // shows the focus by one drawn around it.
    summaryFocus_ = new QFocusFrame(this);
    summaryFocus_->hide();
    ui.instructionsScroll->installEventFilter(this);
    ui.nextButton->installEventFilter(this);
    ui.nextButton->setFocus();
}

bool ProcessPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui.instructionsScroll) {
        if (event->type() == QEvent::FocusIn) summaryFocus_->setWidget(ui.instructionsScroll);
        if (event->type() == QEvent::FocusOut) summaryFocus_->setWidget(nullptr);
    } else if (watched == ui.nextButton && event->type() == QEvent::KeyPress &&
               stage_ == Stage::Ready) {
        // Enter, pressed out of habit, never starts a run: Clean takes a click, Space
        // or its shortcut. Once a run is on, Enter on the button cancels as usual.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;
    }
    return WizardPage::eventFilter(watched, event);
}

// The page becomes the active page only by being shown from the cleaning-mode page;
// a focus coming back from a message box is no such change.
void ProcessPage::OnShow() {
    MakeReady();
}

void ProcessPage::SetAdministratorRun(AdministratorRunSetup setup) {
    adminSetup_ = std::move(setup);
    if (stage_ == Stage::Ready) MakeReady();
}

// Ready again, stating the run the choices make now. The progress bar, once shown,
// stays shown. A listing is given up: the choices it ran with may have changed.
void ProcessPage::MakeReady() {
    stage_ = Stage::Ready;
    ui.putBackButton->hide();
    keptReport_.clear();
    ForgetListing();
    ui.adminButton->setVisible(adminSetup_.offered && adminSetup_.offered(run_.options.Drive()));
    ShowNextButton();
    ui.progressBar->setMaximum(100);
    ui.progressBar->setValue(0);
    SetInstructionsText(*ui.instructionsLabel, ToQString(ReadyText(run_.options)));
    ui.instructionsScroll->verticalScrollBar()->setValue(0);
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
            if (adminRun_ != nullptr) adminRun_->Cancel();
            break;
        case Stage::Finished:
            Guarded([this] { Flow().Forward(PageId::Process); });
            break;
    }
}

void ProcessPage::Clean() {
    if (run_.options.Drive().empty()) {
        Boxes().Notify(ChooseDriveFirstMessage(), kErrorTitle);
        return;
    }
    if (run_.options.Aggressiveness() > 0) {
        RunAndShow(run_.options, [this](RunObserver& display) {
            return RunCleanup(run_.options, display, cancel_, run_.report);
        });
        return;
    }
    // A listing keeps its entries, and the choices it ran with, for a review.
    ReviewListing kept;
    RunAndShow(run_.options, [&](RunObserver& display) {
        return RunListingForReview(run_.options, display, cancel_, run_.report, kept);
    });
    if (stage_ != Stage::Finished || kept.listed.Empty()) return;
    listingValues_ = std::move(kept.values);
    listing_ = new ListingModel(std::move(kept.listed), this);
    ui.reviewButton->show();
}

void ProcessPage::ShowRunning(const std::string& shownDrive) {
    ForgetListing();
    ui.putBackButton->hide();
    ui.adminButton->hide();
    keptReport_.clear();
    stage_ = Stage::Running;
    cancel_.Reset();
    ui.previousButton->setEnabled(false);
    ShowNextButton();
    ui.progressBar->show();
    SetInstructionsText(*ui.instructionsLabel, ToQString(RunningText(shownDrive)));
    ui.nextButton->repaint();
    ui.instructionsLabel->repaint();
}

void ProcessPage::ShowFinished() {
    stage_ = Stage::Finished;
    ShowNextButton();
}

// Enter goes on once the run is over; it never starts one.
void ProcessPage::ShowNextButton() {
    SetDefaultButton(stage_ == Stage::Finished ? ui.nextButton : nullptr);
    const ButtonText text = ProcessNextButton(stage_);
    ui.nextButton->setText(ToQString(text.caption));
    ui.nextButton->setToolTip(ToQString(text.toolTip));
}

// One run as root through pkexec, on the choices as they are now. What keeps it from
// running as root is said, and nothing starts; a run that never began (the password
// dialog dismissed, not authorised, refused, broken off) leaves the page as it was,
// with the message.
void ProcessPage::CleanAsAdministrator() {
    if (run_.options.Drive().empty()) {
        Clean();  // says to choose a drive first
        return;
    }
    const FixedOptions options(ValuesOf(run_.options));
    if (const std::string problem = PrivilegedRunCommand::Problem(options); !problem.empty()) {
        Boxes().Notify(problem, kErrorTitle);
        return;
    }
    const bool barShown = ui.progressBar->isVisible();
    ShowRunning(Escaped(options.Drive()));
    AdministratorRun adminRun(adminSetup_.runner, adminSetup_.pkexec);
    adminRun_ = &adminRun;
    const PrivilegedRunEnd end = adminRun.Run(options, [this](int percent) {
        ui.progressBar->setValue(std::clamp(percent, 0, ui.progressBar->maximum()));
    });
    adminRun_ = nullptr;
    ui.previousButton->setEnabled(true);

    QString message = ToQString(end.message);
    switch (end.result) {
        case PrivilegedRunResult::Finished:
        case PrivilegedRunResult::Cancelled:
        case PrivilegedRunResult::Incomplete: {
            // As after a run of the page's own: the cancel box first, then the summary.
            if (end.result == PrivilegedRunResult::Cancelled)
                Boxes().Notify(TranslatedText("Summary", kCancelledText), kCancelTitle);
            QString summary = adminRun.Summary();
            // Root's log, mode 0600, at the drive's root; where the root refused it, the
            // runner's own note says where it went.
            if (!summary.isEmpty() && options.Report() == ReportMode::Create &&
                IsRegularFileAt(options.Drive(), kReportLogName))
                summary += QStringLiteral("\n\n") +
                           ToQString(AdministratorLogNote(Escaped(options.Drive())));
            if (!message.isEmpty()) summary += (summary.isEmpty() ? "" : "\n\n") + message;
            ShowFinished();
            SetInstructionsText(*ui.instructionsLabel, summary);
            ui.instructionsScroll->verticalScrollBar()->setValue(0);
            return;
        }
        case PrivilegedRunResult::Refused:
        case PrivilegedRunResult::Broken:
            if (!adminRun.Errors().trimmed().isEmpty())
                message += QStringLiteral("\n\n") + adminRun.Errors().trimmed();
            break;
        case PrivilegedRunResult::Dismissed:
        case PrivilegedRunResult::NotAuthorized:
            break;
    }
    MakeReady();
    ui.progressBar->setVisible(barShown);
    Boxes().Notify(message.toStdString(), kErrorTitle);
}

void ProcessPage::RunAndShow(const CleanOptions& options,
                             const std::function<RunOutcome(RunObserver&)>& run) {
    const std::string drive = options.Drive();
    const std::string shownDrive = Escaped(drive);
    ShowRunning(shownDrive);

    RunOutcome outcome;
    {
        QtRunDisplay display(*ui.progressBar, *ui.instructionsLabel, Boxes(), run_.viewer);
        // A run to the trash keeps its report, so that it can be put back in one step.
        PageRunEnd end = RunKeepingReport(options, display, run_.report, run);
        outcome = end.outcome;
        keptReport_ = std::move(end.keptReport);
    }

    ui.previousButton->setEnabled(true);
    if (outcome == RunOutcome::NoDrive) {
        // The drive went away since it was chosen: nothing was touched.
        MakeReady();
        Boxes().Notify(CannotOpenDriveMessage(shownDrive), kErrorTitle);
        return;
    }
    ShowFinished();
    ui.putBackButton->setVisible(!keptReport_.empty());
    if (!keptReport_.empty())
        SetInstructionsText(
            *ui.instructionsLabel,
            ui.instructionsLabel->text() + QStringLiteral("\n\n") + ToQString(PutBackButtonNote()));
}

void ProcessPage::Review() {
    if (listing_ == nullptr) return;
    if (review_ == nullptr) {
        review_ =
            new ReviewDialog(*listing_, ToQString(Escaped(listingValues_.drive)),
                             run_.options.Aggressiveness(), run_.options.ToTrash(), Boxes(), this);
        connect(review_, &QDialog::accepted, this, [this] { Guarded([this] { CleanChecked(); }); });
    }
    review_->show();
    KeepOnScreen(*review_);
    review_->raise();
    review_->activateWindow();
}

// The review window's checked entries, revalidated one by one as sweepkin-run
// --apply does, at the level and to the trash as chosen there; the default locations
// stay out of it. The listing is used up.
void ProcessPage::CleanChecked() {
    if (listing_ == nullptr || review_ == nullptr) return;
    const FixedOptions options(
        ReviewCleanValues(listingValues_, review_->Level(), review_->ToTrash()));
    EntriesPlan plan(listing_->CheckedEntries());
    RunAndShow(options, [&](RunObserver& display) {
        return ApplyPlan(options, plan, display, cancel_, run_.report);
    });
}

// The review window goes back in the event loop: this may run inside one of its own
// signals.
void ProcessPage::ForgetListing() {
    ui.reviewButton->hide();
    if (review_ != nullptr) {
        review_->hide();
        review_->deleteLater();
        review_ = nullptr;
    }
    if (listing_ != nullptr) {
        listing_->deleteLater();
        listing_ = nullptr;
    }
}

// Puts back what the run moved to the trash, once, and shows below the run's summary
// what came back and what stayed in the trash, and why.
void ProcessPage::PutBack() {
    ui.putBackButton->hide();
    const RestoreOutcome restored =
        RestoreFromReport(keptReport_, {.makeFolders = false, .commandLineHints = false});
    // The line naming the button goes with the button.
    QString text = ui.instructionsLabel->text();
    const QString buttonNote = QStringLiteral("\n\n") + ToQString(PutBackButtonNote());
    if (text.endsWith(buttonNote)) text.chop(buttonNote.size());
    SetInstructionsText(*ui.instructionsLabel,
                        text + QStringLiteral("\n\n") + ToQString(restored.summary));
}

}  // namespace sweepkin
