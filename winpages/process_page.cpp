#include <windows.h>

#include <commctrl.h>

#include "config/page_run.h"
#include "engine/cleanup.h"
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
                            {IDC_PUT_BACK, "Put back what this run moved to the trash"},
                            {IDC_PREVIOUS, "Previous page"}}}),
      run_(run) {}

void ProcessPage::OnCreate() {
    ::SetWindowSubclass(Control(IDC_INSTRUCTIONS), SummaryKeys, 0, 0);
    // The whole width for the text, as a label has.
    ::SendMessageW(Control(IDC_INSTRUCTIONS), EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
    ShowControl(IDC_PROGRESS, false);
    ShowControl(IDC_PUT_BACK, false);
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
// stays shown.
void ProcessPage::MakeReady() {
    stage_ = ProcessStage::Ready;
    ShowControl(IDC_PUT_BACK, false);
    keptReport_.clear();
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

void ProcessPage::Clean() {
    const std::string drive = run_.options.Drive();
    if (drive.empty()) {
        Boxes().Notify(ChooseDriveFirstMessage(), kErrorTitle);
        return;
    }
    const std::string shownDrive = Escaped(drive);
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
        end = RunKeepingReport(run_.options, display, run_.report, [this](RunObserver& observer) {
            return RunCleanup(run_.options, observer, cancel_, run_.report);
        });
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

// Puts back what the run moved to the trash, once, and shows what came back and what
// stayed in the trash, and why.
void ProcessPage::PutBack() {
    ShowControl(IDC_PUT_BACK, false);
    const RestoreOutcome restored =
        RestoreFromReport(keptReport_, {.makeFolders = false, .commandLineHints = false});
    SetSummaryText(Control(IDC_INSTRUCTIONS), restored.summary);
}

}  // namespace sweepkin
