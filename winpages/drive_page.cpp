#include <windows.h>

#include <commctrl.h>

#include <utility>

#include "winpages/resource_ids.h"
#include "winpages/win_accessible.h"
#include "winpages/win_pages.h"
#include "winpages/win_platform.h"

namespace sweepkin {

DrivePage::DrivePage(const PageContext& context, std::vector<DriveEntry> drives)
    : WinPage(PageId::Drive, context,
              {.dialog = IDD_DRIVE,
               .context = "DrivePage",
               .defaultButton = IDC_NEXT,
               .cancelButton = IDC_PREVIOUS,
               .boldLabels = {IDC_INSTRUCTIONS},
               .toolTips = {{IDC_DRIVE_BOX, "Available drives"},
                            {IDC_PREVIOUS, "Previous page"},
                            {IDC_NEXT, "Next page"}}}),
      drives_(std::move(drives)) {}

void DrivePage::OnCreate() {
    const HWND box = Control(IDC_DRIVE_BOX);
    // A screen reader reads the information with the box, which the instructions name.
    AccessibleFacts facts;
    facts.describedBy = Control(IDC_DRIVE_INFORMATION);
    SetAccessibleFacts(box, std::move(facts));
    for (const DriveEntry& entry : drives_)
        ::SendMessageW(box, CB_ADDSTRING, 0,
                       reinterpret_cast<LPARAM>(ControlText(entry.text).c_str()));
    // The box is narrow; its list opens wide enough for whole network names.
    ::SendMessageW(box, CB_SETDROPPEDWIDTH, Scaled(Window(), 260), 0);
    // The saved mount point names the drive wherever it now stands; a position alone
    // would name another once a drive letter before it appears. Not listed, nothing
    // is selected and the page says so.
    const DriveChoice saved = LoadSavedChoices().drive;
    std::vector<std::string> roots;
    for (const DriveEntry& entry : drives_) roots.push_back(entry.drive);
    const int position = DriveToSelect(saved, roots);
    if (position < 0 && !saved.mountPointText.empty())
        savedDriveMissing_ = SavedDriveMissingText(saved);
    // CB_SETCURSEL with -1 clears the selection.
    ::SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(position), 0);
    UpdateDriveInfo();
}

int DrivePage::Selected() const {
    const auto index = static_cast<int>(::SendMessageW(Control(IDC_DRIVE_BOX), CB_GETCURSEL, 0, 0));
    return index >= 0 && index < static_cast<int>(drives_.size()) ? index : -1;
}

std::string DrivePage::SelectedDrive() const {
    const int index = Selected();
    return index >= 0 ? drives_[static_cast<std::size_t>(index)].drive : std::string();
}

bool DrivePage::FitsInformation(const std::string& text) const {
    const HWND label = Control(IDC_DRIVE_INFORMATION);
    RECT room;
    ::GetClientRect(label, &room);
    RECT needed = room;
    const HDC dc = ::GetDC(label);
    const HGDIOBJ old =
        ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(label, WM_GETFONT, 0, 0)));
    // The closing line feed draws nothing.
    const std::wstring shown =
        ControlText(!text.empty() && text.back() == '\n' ? text.substr(0, text.size() - 1) : text);
    ::DrawTextW(dc, shown.c_str(), static_cast<int>(shown.size()), &needed,
                DT_CALCRECT | DT_WORDBREAK | DT_CENTER | DT_NOPREFIX);
    ::SelectObject(dc, old);
    ::ReleaseDC(label, dc);
    return needed.bottom - needed.top <= room.bottom - room.top;
}

void DrivePage::UpdateDriveInfo() {
    const int index = Selected();
    std::string text;
    if (index < 0) {
        // No choice: why, where the saved drive is gone; else the type of the system
        // drive, as the empty box text gives it.
        text = !savedDriveMissing_.empty()
                   ? savedDriveMissing_
                   : DriveInfoText("", QueryDriveType("C:\\"), std::nullopt);
    } else {
        const DriveEntry& entry = drives_[static_cast<std::size_t>(index)];
        const int type = QueryDriveType(entry.drive);
        text = DriveInfoText(entry.text, type, QueryDriveSpace(entry.drive));
        // The entry is always shown whole; the size lines give way to a long one.
        if (!FitsInformation(text)) text = DriveInfoText(entry.text, type, std::nullopt);
    }
    SetText(IDC_DRIVE_INFORMATION, text);
    Repaint(IDC_DRIVE_INFORMATION);
    AccessibleDescriptionChanged(Control(IDC_DRIVE_BOX));
}

void DrivePage::WelcomeReleased() {
    EnableControl(IDC_PREVIOUS, Flow().CanGoBack(PageId::Drive));
}

void DrivePage::OnCommand(int control, int code) {
    if (control == IDC_DRIVE_BOX && code == CBN_SELCHANGE) {
        Guarded([this] { UpdateDriveInfo(); });
    } else if (control == IDC_PREVIOUS && code == BN_CLICKED) {
        Flow().Back(PageId::Drive);
    } else if (control == IDC_NEXT && code == BN_CLICKED) {
        // With no drive at all there is nothing the run could clean.
        if (drives_.empty()) {
            Boxes().Notify(NoDriveMessage(), kErrorTitle);
            return;
        }
        Guarded([this] {
            // The position alone names another drive once the list changes; the saved
            // drive beside it lets sweepkin-run tell.
            SaveDrive(Selected(), SelectedDrive());
            Flow().Forward(PageId::Drive);
        });
    }
}

}  // namespace sweepkin
