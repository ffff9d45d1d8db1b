// The Win32 review window: what a listing run found (a ReviewList, which the process
// page keeps for as long as the listing may be used) in a virtual list view (the
// control asks for the rows it draws, so a million cost nothing more than their
// numbers), sorted by a click on a column's header and filtered through a ReviewOrder,
// with the totals of what is checked and the level and trash choice for cleaning it,
// as the Qt window (pages/review_dialog.h) shows them. A check box toggles by a click
// on it or by Space on the selected rows.
//
// The window is modal to the process page alone (the page is disabled while it is
// open) and never runs a loop of its own. "Clean checked" asks first where the Qt
// window asks (ReviewCleanQuestion); once confirmed, the window hides and posts
// kReviewAccepted to the page, which reads the checked entries and the choices and
// runs them as any run.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <string_view>

#include "config/review_list.h"
#include "flow/message_box.h"

namespace sweepkin {

// Posted to the owner when the user has confirmed "Clean checked".
inline constexpr UINT kReviewAccepted = WM_APP + 16;

class WinReviewDialog {
  public:
    // `level` and `toTrash`: the user's current choices; a level outside 1 to 3 (a
    // listing's 0) starts at 2, which keeps read-only files. Creates the window,
    // hidden.
    WinReviewDialog(ReviewList& list, std::string_view shownDrive, int level, bool toTrash,
                    MessageBoxes& boxes, HWND owner);
    ~WinReviewDialog();
    WinReviewDialog(const WinReviewDialog&) = delete;
    WinReviewDialog& operator=(const WinReviewDialog&) = delete;

    void Show();
    HWND Window() const { return window_; }
    int Level() const;
    bool ToTrash() const;
    const ReviewOrder& Order() const { return order_; }

  private:
    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK ListKeys(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR id, DWORD_PTR data);
    INT_PTR Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void SetUp();
    HWND Control(int id) const { return ::GetDlgItem(window_, id); }
    void FillItem(NMLVDISPINFOW& item);
    void SortBy(int column);
    void ApplyFilter();
    // Checks or unchecks the rows at these places of the list, then shows the change.
    void CheckShown(int first, int last, bool checked);
    void ToggleSelected();
    void ShowRows();
    void ShowTotals();
    void CleanIfConfirmed();
    void Close();

    ReviewList& list_;
    ReviewOrder order_;
    MessageBoxes& boxes_;
    HWND owner_;
    HWND window_ = nullptr;
    std::string shownDrive_;
    int startLevel_;
    bool startTrash_;
    int sortColumn_ = ReviewList::PathColumn;
    bool descending_ = false;
};

}  // namespace sweepkin
