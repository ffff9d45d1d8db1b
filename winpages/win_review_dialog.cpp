/*
 * Shows the entries of a review list in a virtual list view and lets the user sort, filter, check
 * and accept them. Creating the object creates the window: DialogProc ties the two together on
 * WM_INITDIALOG and then passes messages to Handle, while ListKeys sees the list view's own mouse
 * and key messages first. Two numberings meet here: the control counts places in the sorted and
 * filtered view, list_ keeps texts and checks by row, and order_.RowAt turns a place into a row. A
 * new order or filter ends in ShowRows, a change of checks in ShowTotals. Closing hides the
 * window, which keeps its state until the destructor destroys it.
 */
#include "winpages/win_review_dialog.h"

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <exception>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "config/page_texts.h"
#include "engine/human_size.h"
#include "engine/run_recap.h"
#include "engine/translate.h"
#include "engine/win32_text.h"
#include "winpages/resource_ids.h"
#include "winpages/win_platform.h"

namespace sweepkin {
namespace {

// The window property under which DialogProc keeps the pointer to its object; setting, reading and
// removing it must use the same name.
constexpr wchar_t kDialogProperty[] = L"Sweepkin.Review";

// Lower case as Windows maps it, for the filter beyond ASCII.
std::wstring Lowered(std::string_view utf8) {
    std::wstring wide = WideFromUtf8(utf8);
    // Maps the buffer in place, so the length stays as it was.
    if (!wide.empty()) ::CharLowerBuffW(wide.data(), static_cast<DWORD>(wide.size()));
    return wide;
}

// Seconds since 1970 as the user's short date and time.
std::string ShownTime(std::int64_t seconds) {
    constexpr std::int64_t kEpochSince1601 = 11644473600;
    ULARGE_INTEGER ticks;
    // FILETIME counts 100-nanosecond ticks from 1601, ten million to a second. For `seconds` 0 the
    // sum is 11644473600 seconds, the start of 1970 in UTC. A time before 1601 would turn into a
    // huge unsigned number, so it is held at 0.
    ticks.QuadPart =
        static_cast<ULONGLONG>(std::max<std::int64_t>(seconds + kEpochSince1601, 0)) * 10000000ULL;
    const FILETIME file{ticks.LowPart, ticks.HighPart};
    SYSTEMTIME utc, local;
    // A time that cannot be converted gives an empty text, and its cell stays blank.
    if (!::FileTimeToSystemTime(&file, &utc) ||
        !::SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local))
        return {};
    wchar_t date[80] = {}, time[80] = {};
    ::GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, &local, nullptr, date, 80, nullptr);
    ::GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, TIME_NOSECONDS, &local, nullptr, time, 80);
    return Utf8FromWide(std::wstring(date) + L" " + time);
}

}  // namespace

WinReviewDialog::WinReviewDialog(ReviewList& list, std::string_view shownDrive, int level,
                                 bool toTrash, MessageBoxes& boxes, HWND owner)
    : list_(list),
      order_(list),
      boxes_(boxes),
      owner_(owner),
      shownDrive_(shownDrive),
      startLevel_(level >= 1 && level <= 3 ? level : 2),
      startTrash_(toTrash) {
    ::CreateDialogParamW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_REVIEW), owner,
                         DialogProc, reinterpret_cast<LPARAM>(this));
    // CreateDialogParamW sends WM_INITDIALOG before it returns, so by now DialogProc has set
    // window_ and SetUp has run; a null window_ means that no window was created. For the same
    // reason the members SetUp reads, such as order_, shownDrive_ and startLevel_, must be
    // initialised before that call.
    if (window_ == nullptr)
        throw std::system_error(static_cast<int>(::GetLastError()), std::system_category(),
                                "CreateDialogParamW");
}

WinReviewDialog::~WinReviewDialog() {
    // Null when the window has gone already, for example destroyed by Windows along with its
    // owner.
    if (window_ == nullptr) return;
    // A hidden window has already given the owner back in Close; one still showing has to do it
    // here, or the page would stay disabled. DestroyWindow then runs DialogProc once more on this
    // object, whose members are still alive in the destructor's body.
    if (::IsWindowVisible(window_)) ::EnableWindow(owner_, TRUE);
    ::DestroyWindow(window_);
}

INT_PTR CALLBACK WinReviewDialog::DialogProc(HWND window, UINT message, WPARAM wParam,
                                             LPARAM lParam) {
    WinReviewDialog* dialog = nullptr;
    if (message == WM_INITDIALOG) {
        dialog = reinterpret_cast<WinReviewDialog*>(lParam);
        // Set before Handle is called below, since SetUp reaches its controls through window_.
        dialog->window_ = window;
        ::SetPropW(window, kDialogProperty, dialog);
    } else {
        // Messages sent before WM_INITDIALOG find no property yet; the null pointer leaves them to
        // the default handling.
        dialog = static_cast<WinReviewDialog*>(::GetPropW(window, kDialogProperty));
    }
    // The last message a window gets. Clearing window_ keeps the destructor from destroying the
    // window a second time.
    if (message == WM_NCDESTROY) {
        ::RemovePropW(window, kDialogProperty);
        if (dialog != nullptr) dialog->window_ = nullptr;
        return FALSE;
    }
    if (dialog == nullptr) return FALSE;
    // No exception crosses into Windows: the user sees it in the error box.
    try {
        return dialog->Handle(message, wParam, lParam);
    } catch (const std::exception& error) {
        ShowException(dialog->boxes_, error);
        return TRUE;
    }
}

// The list takes the check boxes' clicks and Space itself: a virtual list keeps no
// checks of its own, and the rows' checks are the review list's.
LRESULT CALLBACK WinReviewDialog::ListKeys(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                           UINT_PTR /*id*/, DWORD_PTR data) {
    auto& dialog = *reinterpret_cast<WinReviewDialog*>(data);
    try {
        if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) {
            LVHITTESTINFO hit{};
            // Mouse coordinates are signed 16-bit values; without the casts a position left of or
            // above the list would read as a large positive one.
            hit.pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            const auto item = static_cast<int>(
                ::SendMessageW(window, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
            // LVHT_ONITEMSTATEICON shares its bit with LVHT_ABOVE, so the flag means the check box
            // only together with a valid item.
            if (item >= 0 && (hit.flags & LVHT_ONITEMSTATEICON) != 0) {
                ::SetFocus(window);
                // The second press of a double click comes as WM_LBUTTONDBLCLK and is swallowed
                // without a toggle, so a double click on a box changes it once.
                if (message == WM_LBUTTONDOWN)
                    dialog.CheckShown(item, item, !dialog.list_.Checked(dialog.order_.RowAt(item)));
                return 0;
            }
        } else if (message == WM_KEYDOWN && wParam == VK_SPACE) {
            dialog.ToggleSelected();
            return 0;
        } else if (message == WM_CHAR && wParam == L' ') {
            return 0;  // no search for a space
        }
    } catch (const std::exception& error) {
        ShowException(dialog.boxes_, error);
        return 0;
    }
    return ::DefSubclassProc(window, message, wParam, lParam);
}

INT_PTR WinReviewDialog::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            SetUp();
            // FALSE keeps the dialog manager from placing the focus; Show puts it on the list.
            return FALSE;
        case WM_COMMAND: {
            const int control = LOWORD(wParam);
            const int code = HIWORD(wParam);
            if (control == IDC_REVIEW_FILTER && code == EN_CHANGE) {
                ApplyFilter();
            } else if (code == BN_CLICKED && control == IDC_REVIEW_CHECK_ALL) {
                // Works on places, so with a filter set the rows it hides keep their checks. An
                // empty view gives the range 0 to -1, which CheckShown takes as nothing to do.
                CheckShown(0, order_.ShownCount() - 1, true);
            } else if (code == BN_CLICKED && control == IDC_REVIEW_UNCHECK_ALL) {
                CheckShown(0, order_.ShownCount() - 1, false);
            } else if (code == BN_CLICKED && control == IDC_REVIEW_CLEAN) {
                // Esc reaches the next branch as IDCANCEL from the dialog manager, which is why
                // that test does not depend on the notification code.
                CleanIfConfirmed();
            } else if ((code == BN_CLICKED && control == IDC_REVIEW_CLOSE) || control == IDCANCEL) {
                Close();
            }
            // Enter presses no button: cleaning takes a click, Space or its shortcut.
            return TRUE;
        }
        case WM_CLOSE:
            Close();
            return TRUE;
        case WM_NOTIFY: {
            const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
            if (header.idFrom != IDC_REVIEW_LIST) return FALSE;
            if (header.code == LVN_GETDISPINFOW) {
                FillItem(*reinterpret_cast<NMLVDISPINFOW*>(lParam));
            } else if (header.code == LVN_COLUMNCLICK) {
                SortBy(reinterpret_cast<const NMLISTVIEW*>(lParam)->iSubItem);
            } else {
                return FALSE;
            }
            ::SetWindowLongPtrW(window_, DWLP_MSGRESULT, 0);
            // A dialog procedure returns a notification's result through DWLP_MSGRESULT; TRUE says
            // that the message was handled.
            return TRUE;
        }
        default:
            return FALSE;
    }
}

void WinReviewDialog::SetUp() {
    // The captions of the template are the English of the Qt window's form.
    TranslateCaptions(window_, "ReviewDialog");
    SetWindowTextUtf8(
        Control(IDC_REVIEW_INTRO),
        FormatText(Translated("ReviewDialog",
                              "What the listing run found on drive %1. Each checked entry is "
                              "looked at again before it goes: one that changed since the "
                              "listing is left alone. Cached files are one row for each cache "
                              "location, and go whole; the trash and the temporary folders are "
                              "not part of this list."),
                   {shownDrive_}));

    const HWND list = Control(IDC_REVIEW_LIST);
    ::SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE,
                   LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER,
                   LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
    // The checks are asked for with the texts.
    ::SendMessageW(list, LVM_SETCALLBACKMASK, LVIS_STATEIMAGEMASK, 0);
    RECT area;
    ::GetClientRect(list, &area);
    const int width = area.right - area.left - ::GetSystemMetrics(SM_CXVSCROLL);
    // The order must agree with ReviewList's column values: the index becomes iSubItem, which
    // FillItem and SortBy read as a ReviewList column.
    const struct {
        const char* title;
        int width;  // of the list's, in hundredths; the path takes the rest
        int format;
    } columns[] = {{"Path", 0, LVCFMT_LEFT},
                   {"Size", 14, LVCFMT_RIGHT},
                   {"Modified", 20, LVCFMT_LEFT},
                   {"Kind", 13, LVCFMT_LEFT}};
    int others = 0;
    for (const auto& column : columns) others += column.width;
    for (int at = 0; at < static_cast<int>(std::size(columns)); ++at) {
        std::wstring title = WideFromUtf8(Translated("ListingModel", columns[at].title));
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
        column.fmt = columns[at].format;
        // The fixed shares add up to 47, so the path gets 53 hundredths: a width of 600 gives 318,
        // 84, 120 and 78 pixels. The division rounds down, so the columns never add up to more
        // than the width left beside the scroll bar.
        column.cx = width * (at == 0 ? 100 - others : columns[at].width) / 100;
        column.pszText = title.data();
        column.iSubItem = at;
        ::SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(at),
                       reinterpret_cast<LPARAM>(&column));
    }
    ::SetWindowSubclass(list, ListKeys, 0, reinterpret_cast<DWORD_PTR>(this));

    // Level n sits at index n - 1, and Level() adds the 1 back; the entries must stay in the order
    // they are added.
    const HWND levels = Control(IDC_REVIEW_LEVEL);
    for (int level = 1; level <= 3; ++level)
        ::SendMessageW(
            levels, CB_ADDSTRING, 0,
            reinterpret_cast<LPARAM>(
                WideFromUtf8(std::to_string(level) + ": " + LevelInWords(level)).c_str()));
    ::SendMessageW(levels, CB_SETCURSEL, static_cast<WPARAM>(startLevel_ - 1), 0);
    ::CheckDlgButton(window_, IDC_REVIEW_TRASH, startTrash_ ? BST_CHECKED : BST_UNCHECKED);

    // As the Qt window opens: by path.
    order_.Sort(ReviewList::PathColumn, false);
    ShowRows();
    ShowTotals();
}

int WinReviewDialog::Level() const {
    const auto chosen = ::SendMessageW(Control(IDC_REVIEW_LEVEL), CB_GETCURSEL, 0, 0);
    // With nothing selected the combo box answers CB_ERR, which is negative, and the starting
    // level stands in.
    return chosen >= 0 && chosen < 3 ? static_cast<int>(chosen) + 1 : startLevel_;
}

bool WinReviewDialog::ToTrash() const {
    return ::IsDlgButtonChecked(window_, IDC_REVIEW_TRASH) == BST_CHECKED;
}

// Refills nothing: after a Close the window comes back with the filter, order and choices it had.
void WinReviewDialog::Show() {
    // Modal to the process page: the page takes no input while the window is up.
    ::EnableWindow(owner_, FALSE);
    ::ShowWindow(window_, SW_SHOW);
    ::SetForegroundWindow(window_);
    ::SendMessageW(window_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Control(IDC_REVIEW_LIST)),
                   TRUE);
}

// The owner is enabled first, so that it is the window that comes forward.
void WinReviewDialog::Close() {
    ::EnableWindow(owner_, TRUE);
    ::ShowWindow(window_, SW_HIDE);
}

void WinReviewDialog::FillItem(NMLVDISPINFOW& info) {
    LVITEMW& item = info.item;
    // The control may ask for a place that the view no longer has, and RowAt must not be given
    // one.
    if (item.iItem < 0 || item.iItem >= order_.ShownCount()) return;
    const int row = order_.RowAt(item.iItem);
    if ((item.mask & LVIF_STATE) != 0) {
        // State image 1 is the empty box and 2 the checked one. The other state bits are kept as
        // the control sent them.
        item.state =
            (item.state & ~LVIS_STATEIMAGEMASK) | INDEXTOSTATEIMAGEMASK(list_.Checked(row) ? 2 : 1);
        item.stateMask |= LVIS_STATEIMAGEMASK;
    }
    // Text is written only when asked for and when there is a buffer; the copy below cuts it to
    // cchTextMax characters, the terminator included.
    if ((item.mask & LVIF_TEXT) == 0 || item.pszText == nullptr || item.cchTextMax <= 0) return;
    std::string text;
    switch (item.iSubItem) {
        case ReviewList::PathColumn:
            text = list_.ShownPath(row);
            break;
        case ReviewList::SizeColumn:
            text = HumanSize(list_.Bytes(row));
            break;
        case ReviewList::ModifiedColumn:
            text = ShownTime(list_.Modified(row));
            break;
        case ReviewList::KindColumn:
            text = list_.KindInWords(row);
            break;
        default:
            break;
    }
    ::lstrcpynW(item.pszText, WideFromUtf8(text).c_str(), item.cchTextMax);
}

// A second click on the same column turns its order round, as the Qt header does.
void WinReviewDialog::SortBy(int column) {
    if (column < 0 || column >= ReviewList::ColumnCount) return;
    // Worked out before sortColumn_ changes. The window opens by path, ascending, so a first click
    // on Path gives descending and a second ascending again; a click on another column starts
    // ascending.
    descending_ = column == sortColumn_ && !descending_;
    sortColumn_ = column;
    order_.Sort(static_cast<ReviewList::Column>(column), descending_);
    ShowRows();
}

void WinReviewDialog::ApplyFilter() {
    const std::string part = WindowTextOf(Control(IDC_REVIEW_FILTER));
    // The typed text is lowered once and kept in the lambda, each path as it is tested, so "Temp"
    // also finds "TEMPLATES". When SetFilter returns false the rows are left as they are,
    // selection included.
    if (!order_.SetFilter(part, [lowered = Lowered(part)](std::string_view path, std::string_view) {
            return Lowered(path).find(lowered) != std::wstring::npos;
        }))
        return;
    ShowRows();
}

// The rows change places: the selection, made of places, goes; the arrow in the
// header names the order.
void WinReviewDialog::ShowRows() {
    const HWND list = Control(IDC_REVIEW_LIST);
    LVITEMW none{};
    // The mask names the bits to change and the state stays 0, so both are cleared; the index -1
    // in the message applies this to all items.
    none.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    ::SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1),
                   reinterpret_cast<LPARAM>(&none));
    ::SendMessageW(list, LVM_SETITEMCOUNT, static_cast<WPARAM>(order_.ShownCount()), 0);
    const HWND header = reinterpret_cast<HWND>(::SendMessageW(list, LVM_GETHEADER, 0, 0));
    for (int column = 0; column < ReviewList::ColumnCount; ++column) {
        HDITEMW item{};
        // The format is read before it is written back, so the column's alignment survives. Both
        // arrows are cleared first, which takes the arrow off the column sorted before.
        item.mask = HDI_FORMAT;
        ::SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(column),
                       reinterpret_cast<LPARAM>(&item));
        item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
        if (column == sortColumn_) item.fmt |= descending_ ? HDF_SORTDOWN : HDF_SORTUP;
        ::SendMessageW(header, HDM_SETITEMW, static_cast<WPARAM>(column),
                       reinterpret_cast<LPARAM>(&item));
    }
    ::InvalidateRect(list, nullptr, FALSE);
}

void WinReviewDialog::CheckShown(int first, int last, bool checked) {
    bool changed = false;
    // SetChecked stands before the `||` on purpose: the other way round, the first change would
    // keep the remaining rows from being set.
    for (int at = first; at <= last; ++at)
        changed = list_.SetChecked(order_.RowAt(at), checked) || changed;
    if (!changed) return;
    ::SendMessageW(Control(IDC_REVIEW_LIST), LVM_REDRAWITEMS, static_cast<WPARAM>(first),
                   static_cast<LPARAM>(last));
    ShowTotals();
}

// Space on the selected rows: all of them take the opposite of the focused row's check.
void WinReviewDialog::ToggleSelected() {
    const HWND list = Control(IDC_REVIEW_LIST);
    // The search starts after `from`, so -1 begins at the first item; a negative answer means
    // there are no more.
    const auto next = [list](int from, UINT flags) {
        return static_cast<int>(
            ::SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(from), flags));
    };
    int focused = next(-1, LVNI_FOCUSED);
    const int first = next(-1, LVNI_SELECTED);
    // Without a focused row the first selected one decides; without either there is nothing to
    // toggle.
    if (focused < 0) focused = first;
    if (focused < 0) return;
    // One value for the whole selection, not a toggle for each row: with the focused row unchecked
    // and two of three selected rows checked, all three end up checked.
    const bool checked = !list_.Checked(order_.RowAt(focused));
    bool changed = false;
    // With nothing selected, Space acts on the focused row alone.
    if (first < 0) changed = list_.SetChecked(order_.RowAt(focused), checked);
    for (int at = first; at >= 0; at = next(at, LVNI_SELECTED))
        changed = list_.SetChecked(order_.RowAt(at), checked) || changed;
    if (!changed) return;
    ::InvalidateRect(list, nullptr, FALSE);
    ShowTotals();
}

void WinReviewDialog::ShowTotals() {
    // The counts come from list_, not from the filtered view, so a new filter needs no new totals.
    // The clean button is enabled only while something is checked.
    const std::int64_t count = list_.CheckedCount();
    SetWindowTextUtf8(Control(IDC_REVIEW_TOTALS),
                      FormatText(Translated("ReviewDialog", "Checked: %1 of %2 entries, %3"),
                                 {std::to_string(count), std::to_string(list_.EntryCount()),
                                  HumanSize(list_.CheckedBytes())}));
    ::EnableWindow(Control(IDC_REVIEW_CLEAN), count > 0 ? TRUE : FALSE);
}

void WinReviewDialog::CleanIfConfirmed() {
    // The number of checked rows the filter hides goes into the question too. An empty question
    // means that none is needed, and cleaning goes ahead without asking.
    const std::string question = ReviewCleanQuestion(list_.CheckedCount(), list_.CheckedBytes(),
                                                     order_.HiddenChecked(), ToTrash());
    if (!question.empty() && boxes_.Ask(question, kWarningTitle) != Answer::Yes) return;
    // Hiding leaves the controls in place, so Level() and ToTrash() still answer when the page
    // handles the message. It is posted, not sent, so this handler does not wait for the run.
    Close();
    ::PostMessageW(owner_, kReviewAccepted, 0, 0);
}

}  // namespace sweepkin
