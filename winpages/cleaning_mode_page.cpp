#include <windows.h>

#include <commctrl.h>

#include <utility>

#include "engine/run_recap.h"
#include "winpages/resource_ids.h"
#include "winpages/win_accessible.h"
#include "winpages/win_pages.h"

namespace sweepkin {

// Neither button is a default or cancel button here: Enter and Esc mean nothing
// page-wide.
CleaningModePage::CleaningModePage(const PageContext& context)
    : WinPage(PageId::CleaningMode, context,
              {.dialog = IDD_CLEANING_MODE,
               .context = "CleaningModePage",
               .boldLabels = {IDC_INSTRUCTIONS},
               .italicLabels = {IDC_DEFAULT_LOCATIONS_LABEL},
               .toolTips = {
                   {IDC_DEFAULT_LOCATIONS,
                    "The drive's trash (.Trash/UID, .Trash-UID, your own trash when it is on the "
                    "drive): what went there more than TrashDays days ago (7 unless set in "
                    "Sweepkin.ini); everything in $TEMP and $TMP; cached files: what in your "
                    "cache folder (~/.cache), in folders tagged with CACHEDIR.TAG and in npm's "
                    "cache has not changed for CacheDays days (7 unless set in Sweepkin.ini), "
                    "thumbnails of files that are gone and, as the administrator, downloaded "
                    "package archives"},
                   {IDC_AGGRESSIVENESS,
                    "Aggressiveness level (from lower to higher); the installed system's files "
                    "and entries on the keep list ([Keep] in Sweepkin.ini) are never touched"},
                   {IDC_REPORT_DISABLED, "Disable report generation"},
                   {IDC_REPORT_CREATE, "Create report"},
                   {IDC_REPORT_VIEW, "Create report and view report"},
                   {IDC_TRASH,
                    "Removed files go to the drive's trash, from where a file manager puts them "
                    "back; their space is freed when the trash is emptied. Folders on the keep "
                    "list ([Keep] in Sweepkin.ini) are never touched"},
               }}) {}

void CleaningModePage::OnCreate() {
    const HWND slider = Control(IDC_AGGRESSIVENESS);
    ::SendMessageW(slider, TBM_SETRANGE, FALSE, MAKELPARAM(0, 3));
    ::SendMessageW(slider, TBM_SETPAGESIZE, 0, 1);
    ::SendMessageW(slider, TBM_SETLINESIZE, 0, 1);
    // The words under the slider say what its level does; a screen reader reads them
    // with the slider, which the label before it names.
    AccessibleFacts facts;
    facts.describedBy = Control(IDC_AGGRESSIVENESS_WORDS);
    SetAccessibleFacts(slider, std::move(facts));

    const Choices choices = LoadSavedChoices();
    const CleaningMode& mode = choices.mode;
    keep_ = choices.keep;
    trashDays_ = mode.trashDays;
    cacheDays_ = mode.cacheDays;
    SetChecked(IDC_DEFAULT_LOCATIONS, mode.cleanDefault);
    ::SendMessageW(slider, TBM_SETPOS, TRUE, mode.aggressiveness);
    const int report = mode.report == ReportMode::Disabled ? IDC_REPORT_DISABLED
                       : mode.report == ReportMode::Create ? IDC_REPORT_CREATE
                                                           : IDC_REPORT_VIEW;
    ::CheckRadioButton(Window(), IDC_REPORT_DISABLED, IDC_REPORT_VIEW, report);
    SetChecked(IDC_TRASH, mode.toTrash);
    KeepReportTabStopAtChoice();
    ShowLevelInWords();
}

// Tab stops once among the report buttons, at the chosen one, and the arrow keys move
// the choice from there.
void CleaningModePage::KeepReportTabStopAtChoice() {
    for (int button : {IDC_REPORT_DISABLED, IDC_REPORT_CREATE, IDC_REPORT_VIEW}) {
        const HWND control = Control(button);
        const LONG_PTR style = ::GetWindowLongPtrW(control, GWL_STYLE);
        ::SetWindowLongPtrW(control, GWL_STYLE,
                            Checked(button) ? style | WS_TABSTOP : style & ~WS_TABSTOP);
    }
}

bool CleaningModePage::CleanDefault() const {
    return Checked(IDC_DEFAULT_LOCATIONS);
}

int CleaningModePage::Aggressiveness() const {
    return static_cast<int>(::SendMessageW(Control(IDC_AGGRESSIVENESS), TBM_GETPOS, 0, 0));
}

// The buttons are tested in the order Disabled, Create; anything else is View.
ReportMode CleaningModePage::Report() const {
    if (Checked(IDC_REPORT_DISABLED)) return ReportMode::Disabled;
    if (Checked(IDC_REPORT_CREATE)) return ReportMode::Create;
    return ReportMode::View;
}

bool CleaningModePage::ToTrash() const {
    return Checked(IDC_TRASH);
}

void CleaningModePage::ShowLevelInWords() {
    SetText(IDC_AGGRESSIVENESS_WORDS, LevelInWords(Aggressiveness()));
    AccessibleDescriptionChanged(Control(IDC_AGGRESSIVENESS));
}

bool CleaningModePage::OnMessage(UINT message, WPARAM /*wParam*/, LPARAM lParam, LRESULT& result) {
    if (message != WM_HSCROLL || reinterpret_cast<HWND>(lParam) != Control(IDC_AGGRESSIVENESS))
        return false;
    ShowLevelInWords();
    result = 0;
    return true;
}

void CleaningModePage::OnCommand(int control, int code) {
    if (code != BN_CLICKED) return;
    if (control >= IDC_REPORT_DISABLED && control <= IDC_REPORT_VIEW) {
        KeepReportTabStopAtChoice();
    } else if (control == IDC_PREVIOUS) {
        Flow().Back(PageId::CleaningMode);
    } else if (control == IDC_NEXT) {
        Guarded([this] {
            SaveCleaningMode({.cleanDefault = CleanDefault(),
                              .aggressiveness = Aggressiveness(),
                              .report = Report(),
                              .toTrash = ToTrash()});
            // The file then shows the keep list the run honours, for the user to edit.
            SaveDefaultKeepListIfMissing();
            Flow().Forward(PageId::CleaningMode);
        });
    }
}

}  // namespace sweepkin
