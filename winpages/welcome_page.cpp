#include "winpages/resource_ids.h"
#include "winpages/win_pages.h"

namespace sweepkin {

WelcomePage::WelcomePage(const PageContext& context)
    : WinPage(PageId::Welcome, context,
              {.dialog = IDD_WELCOME,
               .context = "WelcomePage",
               .defaultButton = IDC_NEXT,
               .cancelButton = IDC_PREVIOUS,
               .boldLabels = {IDC_INSTRUCTIONS, IDC_CREDITS},
               .toolTips = {{IDC_PREVIOUS, "Exit Sweepkin"}, {IDC_NEXT, "Next page"}}}) {}

void WelcomePage::OnCreate() {
    ShowControl(IDC_CREDITS, false);
    SetText(IDC_INSTRUCTIONS, WelcomeText());
    SetText(IDC_CREDITS, CreditsText());
}

void WelcomePage::OnShow() {
    Flow().WelcomeShown(LoadShowSwitch(SwitchedPage::Welcome));
}

void WelcomePage::OnCommand(int control, int code) {
    if (control == IDC_NEXT && code == BN_CLICKED) {
        Guarded([this] {
            SaveShowSwitch(SwitchedPage::Welcome, true);
            Flow().Forward(PageId::Welcome);
        });
    } else if (control == IDC_PREVIOUS && code == BN_CLICKED) {
        // Exit: ends the program at once, without asking.
        Flow().Back(PageId::Welcome);
    } else if ((control == IDC_PICTURE || control == IDC_CREDITS) && code == STN_DBLCLK) {
        const bool credits = control == IDC_PICTURE;
        ShowControl(IDC_PICTURE, !credits);
        ShowControl(IDC_CREDITS, credits);
    }
}

}  // namespace sweepkin
