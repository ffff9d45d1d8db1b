#include "winpages/resource_ids.h"
#include "winpages/win_pages.h"

namespace sweepkin {

// Neither button is a default or cancel button here: Enter and Esc mean nothing
// page-wide.
FileKindsPage::FileKindsPage(const PageContext& context)
    : WinPage(PageId::FileKinds, context,
              {.dialog = IDD_FILE_KINDS,
               .context = "FileKindsPage",
               .boldLabels = {IDC_INSTRUCTIONS},
               .italicLabels = {IDC_TEMPORARY_LABEL, IDC_UNNEEDED_LABEL, IDC_INSTALLATION_LABEL},
               .toolTips = {
                   {IDC_TEMPORARY, "Clean *.tmp; *.$$$; ~*"},
                   {IDC_UNNEEDED,
                    "Clean *.$$$; *.bak; *.old; *.fts; *.gid; *.hst; *.log; *~; "
                    "empty files, but not markers such as .gitkeep"},
                   {IDC_INSTALLATION, "Clean *.cab; *_"},
               }}) {}

void FileKindsPage::OnCreate() {
    const FileKinds kinds = LoadSavedChoices().kinds;
    SetChecked(IDC_TEMPORARY, kinds.temporary);
    SetChecked(IDC_UNNEEDED, kinds.unneeded);
    SetChecked(IDC_INSTALLATION, kinds.installation);
}

FileKinds FileKindsPage::Kinds() const {
    return {.temporary = Checked(IDC_TEMPORARY),
            .unneeded = Checked(IDC_UNNEEDED),
            .installation = Checked(IDC_INSTALLATION)};
}

void FileKindsPage::OnInstallationToggled() {
    // Draw the new state before the question covers the page.
    Repaint(IDC_INSTALLATION);
    if (!Checked(IDC_INSTALLATION)) return;
    if (Boxes().Ask(InstallationQuestion(), kWarningTitle) == Answer::No)
        SetChecked(IDC_INSTALLATION, false);
}

void FileKindsPage::OnCommand(int control, int code) {
    if (code != BN_CLICKED) return;
    switch (control) {
        case IDC_INSTALLATION:
            OnInstallationToggled();
            break;
        case IDC_PREVIOUS:
            Flow().Back(PageId::FileKinds);
            break;
        case IDC_NEXT: {
            const FileKinds kinds = Kinds();
            if (!AnyKindMarked(kinds)) {
                Boxes().Notify(NoKindMessage(), kErrorTitle);
                return;
            }
            Guarded([this, &kinds] {
                SaveFileKinds(kinds);
                Flow().Forward(PageId::FileKinds);
            });
            break;
        }
        default:
            break;
    }
}

}  // namespace sweepkin
