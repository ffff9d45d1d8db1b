#include "winpages/resource_ids.h"
#include "winpages/win_pages.h"

namespace sweepkin {

ClosingPage::ClosingPage(const PageContext& context)
    : WinPage(PageId::Closing, context,
              {.dialog = IDD_CLOSING,
               .context = "ClosingPage",
               .defaultButton = IDC_NEXT,
               .cancelButton = IDC_PREVIOUS,
               .boldLabels = {IDC_INSTRUCTIONS},
               .toolTips = {{IDC_PREVIOUS, "Previous page"}, {IDC_NEXT, "Finish Sweepkin"}}}) {}

void ClosingPage::OnCreate() {
    SetText(IDC_INSTRUCTIONS, TermsText());
}

void ClosingPage::OnShow() {
    Flow().ClosingShown(LoadShowSwitch(SwitchedPage::Closing));
}

// Finish.
void ClosingPage::OnCommand(int control, int code) {
    if (control != IDC_NEXT || code != BN_CLICKED) return;
    Guarded([this] {
        SaveShowSwitch(SwitchedPage::Closing, true);
        Flow().Forward(PageId::Closing);
    });
}

}  // namespace sweepkin
