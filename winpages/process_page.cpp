#include <windows.h>

#include <commctrl.h>

#include "config/page_run.h"
#include "engine/cleanup.h"
#include "engine/listing.h"
#include "engine/restore.h"
#include "engine/text.h"
#include "winpages/resource_ids.h"
#include "winpages/win_pages.h"
#include "winpages/win_platform.h"

namespace sweepkin {
namespace {

// The summary is a label that scrolls: it takes the arrow keys, and leaves Tab, Enter
// and Esc to the dialog; being read-only, it takes no characters.
LRESULT CALLBACK SummaryKeys(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                             UINT_PTR /*id*/, DWORD_PTR /*data*/) {
    if (message == WM_GETDLGCODE) return DLGC_WANTARROWS;
    return ::DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace

// Neither button is a default or cancel button here.
ProcessPage::ProcessPage(const PageContext& context, CleaningRun run)
    : WinPage(PageId::Process, context,
              {.dialog = IDD_PROCESS,
               .context = "ProcessPage",
               .boldLabels = {IDC_INSTRUCTIONS},
               .toolTips = {{IDC_INSTRUCTIONS, "Process"},
                            {IDC_PROGRESS, "Process progress"},
                            {IDC_REVIEW,
                             "See what the listing found, and clean the entries you choose"},
                            {IDC_PUT_BACK, "Put back what this run moved to the trash"},
                            {IDC_PREVIOUS, "Previous page"}}}),
      run_(run) {}

void ProcessPage::OnCreate() {
    ::SetWindowSubclass(Control(IDC_INSTRUCTIONS), SummaryKeys, 0, 0);
    // The whole width for the text, as a label has.
    ::SendMessageW(Control(IDC_INSTRUCTIONS), EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
    ShowControl(IDC_PROGRESS, false);
    ShowControl(IDC_PUT_BACK, false);
    ShowControl(IDC_REVIEW, false);
}

// Enter, pressed out of habit, never starts a run: Clean takes a click, Space or its
// shortcut. Once a run is on, Enter on the button cancels as usual.
bool ProcessPage::TakesMessage(const MSG& message) {
    return message.message == WM_KEYDOWN && message.wParam == VK_RETURN &&
           message.hwnd == Control(IDC_NEXT) && stage_ == ProcessStage::Ready;
}

// The page becomes the active page only by being shown from the cleaning-mode page.
void ProcessPage::OnShow() {
    MakeReady();
}

// Ready again, stating the run the choices make now. The progress bar, once shown,
// stays shown. A listing is given up: the choices it ran with may have changed.
void ProcessPage::MakeReady() {
    stage_ = ProcessStage::Ready;
    ShowControl(IDC_PUT_BACK, false);
    keptReport_.clear();
    ForgetListing();
    ShowNextButton();
    ::SendMessageW(Control(IDC_PROGRESS), PBM_SETRANGE32, 0, 100);
    ::SendMessageW(Control(IDC_PROGRESS), PBM_SETPOS, 0, 0);
    SetSummaryText(Control(IDC_INSTRUCTIONS), ReadyText(run_.options));
}

void ProcessPage::ShowNextButton() {
    const ButtonText text = ProcessNextButton(stage_);
    SetText(IDC_NEXT, text.caption);
    SetToolTip(IDC_NEXT, text.toolTip);
}

void ProcessPage::OnCommand(int control, int code) {
    if (code != BN_CLICKED) return;
    if (control == IDC_PREVIOUS) {
        Flow().Back(PageId::Process);
    } else if (control == IDC_PUT_BACK) {
        Guarded([this] { PutBack(); });
    } else if (control == IDC_REVIEW) {
        Guarded([this] { OpenReview(); });
    } else if (control == IDC_NEXT) {
        switch (stage_) {
            case ProcessStage::Ready:
                Guarded([this] { Clean(); });
                break;
            case ProcessStage::Running:
                // Reaches here only from inside the run's message pumping: the run
                // stops after the entry it is on. A second click changes nothing.
                cancel_.Request();
                break;
            case ProcessStage::Finished:
                Guarded([this] { Flow().Forward(PageId::Process); });
                break;
        }
    }
}

// The review window's confirmed "Clean checked", posted once the window's own
// handler is over.
bool ProcessPage::OnMessage(UINT message, WPARAM /*wParam*/, LPARAM /*lParam*/, LRESULT& result) {
    if (message != kReviewAccepted) return false;
    Guarded([this] { CleanChecked(); });
    result = 0;
    return true;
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
    if (stage_ != ProcessStage::Finished || kept.listed.Empty()) return;
    listingValues_ = std::move(kept.values);
    listing_ = std::make_unique<ReviewList>(std::move(kept.listed));
    ShowControl(IDC_REVIEW, true);
}

void ProcessPage::RunAndShow(const CleanOptions& options,
                             const std::function<RunOutcome(RunObserver&)>& run) {
    const std::string shownDrive = Escaped(options.Drive());
    ForgetListing();
    ShowControl(IDC_PUT_BACK, false);
    keptReport_.clear();
    stage_ = ProcessStage::Running;
    cancel_.Reset();
    EnableControl(IDC_PREVIOUS, false);
    ShowNextButton();
    ShowControl(IDC_PROGRESS, true);
    SetSummaryText(Control(IDC_INSTRUCTIONS), RunningText(shownDrive));
    ::UpdateWindow(Window());

    PageRunEnd end;
    {
        WinRunDisplay display(Control(IDC_PROGRESS), Control(IDC_INSTRUCTIONS), Boxes());
        end = RunKeepingReport(options, display, run_.report, run);
    }
    EnableControl(IDC_PREVIOUS, true);
    if (end.outcome == RunOutcome::NoDrive) {
        // The drive went away since it was chosen: nothing was touched.
        MakeReady();
        Boxes().Notify(CannotOpenDriveMessage(shownDrive), kErrorTitle);
        return;
    }
    stage_ = ProcessStage::Finished;
    ShowNextButton();
    keptReport_ = std::move(end.keptReport);
    ShowControl(IDC_PUT_BACK, !keptReport_.empty());
}

void ProcessPage::OpenReview() {
    if (listing_ == nullptr) return;
    if (review_ == nullptr)
        review_ = std::make_unique<WinReviewDialog>(*listing_, Escaped(listingValues_.drive),
                                                    run_.options.Aggressiveness(),
                                                    run_.options.ToTrash(), Boxes(), Window());
    review_->Show();
}

// The review window's checked entries, revalidated one by one, at the level and to
// the trash as chosen there; the default locations stay out of it. The listing is
// used up.
void ProcessPage::CleanChecked() {
    if (listing_ == nullptr || review_ == nullptr) return;
    const FixedOptions options(
        ReviewCleanValues(listingValues_, review_->Level(), review_->ToTrash()));
    EntriesPlan plan(listing_->CheckedEntries());
    RunAndShow(options, [&](RunObserver& display) {
        return ApplyPlan(options, plan, display, cancel_, run_.report);
    });
}

void ProcessPage::ForgetListing() {
    ShowControl(IDC_REVIEW, false);
    review_.reset();
    listing_.reset();
}

// Puts back what the run moved to the trash, once, and shows what came back and what
// stayed in the trash, and why.
void ProcessPage::PutBack() {
    ShowControl(IDC_PUT_BACK, false);
    const RestoreOutcome restored =
        RestoreFromReport(keptReport_, {.makeFolders = false, .commandLineHints = false});
    SetSummaryText(Control(IDC_INSTRUCTIONS), restored.summary);
}

}  // namespace sweepkin
