#include "winpages/win_page.h"

#include <windows.h>

#include <commctrl.h>
#include <oleacc.h>

#include <system_error>
#include <utility>

#include "engine/translate.h"
#include "flow/confirm_exit.h"
#include "winpages/resource_ids.h"
#include "winpages/win_accessible.h"
#include "winpages/win_platform.h"

namespace sweepkin {
namespace {

constexpr int kClientWidth = 472;
constexpr int kClientHeight = 293;
constexpr int kPictureWidth = 200;
constexpr int kPictureHeight = 300;
constexpr wchar_t kPageProperty[] = L"Sweepkin.Page";
// Posted by Release: the window goes once the current handler is back in the loop.
constexpr UINT kDestroyPage = WM_APP + 1;
// Posted after a DPI change: the bold and italic fonts follow the dialog's.
constexpr UINT kRemakeFonts = WM_APP + 2;
// Posted on activation: a page that comes back without a focused control (another
// program's window closed over it) gives the focus to Next, so the keys work at once.
constexpr UINT kCheckFocus = WM_APP + 3;

HBITMAP Picture() {
    static const HBITMAP picture = static_cast<HBITMAP>(
        ::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDB_WIZARD_PICTURE),
                     IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    return picture;
}

std::wstring ClassOf(HWND window) {
    wchar_t name[32] = {};
    ::GetClassNameW(window, name, 32);
    return name;
}

}  // namespace

WinPage::WinPage(PageId id, const PageContext& context, PageForm form)
    : id_(id), flow_(context.flow), boxes_(context.boxes), form_(std::move(form)) {}

WinPage::~WinPage() {
    if (window_ != nullptr) ::DestroyWindow(window_);
    if (bold_ != nullptr) ::DeleteObject(bold_);
    if (italic_ != nullptr) ::DeleteObject(italic_);
}

void WinPage::Create() {
    ::CreateDialogParamW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(form_.dialog), nullptr,
                         DialogProc, reinterpret_cast<LPARAM>(this));
    if (window_ == nullptr)
        throw std::system_error(static_cast<int>(::GetLastError()), std::system_category(),
                                "CreateDialogParamW");
    flow_.Attach(id_, *this);
    Guarded([this] { OnCreate(); });
}

WinPage* WinPage::Of(HWND window) {
    const HWND root = window != nullptr ? ::GetAncestor(window, GA_ROOT) : nullptr;
    return root != nullptr ? static_cast<WinPage*>(::GetPropW(root, kPageProperty)) : nullptr;
}

INT_PTR CALLBACK WinPage::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WinPage* page = nullptr;
    if (message == WM_INITDIALOG) {
        page = reinterpret_cast<WinPage*>(lParam);
        page->window_ = window;
        ::SetPropW(window, kPageProperty, page);
    } else {
        page = static_cast<WinPage*>(::GetPropW(window, kPageProperty));
    }
    if (message == WM_NCDESTROY) {
        ::RemovePropW(window, kPageProperty);
        if (page != nullptr) page->window_ = nullptr;
        return FALSE;
    }
    return page != nullptr ? page->Handle(message, wParam, lParam) : FALSE;
}

INT_PTR WinPage::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: {
            const HINSTANCE instance = ::GetModuleHandleW(nullptr);
            for (const auto& [kind, side] :
                 {std::pair{ICON_BIG, SM_CXICON}, {ICON_SMALL, SM_CXSMICON}}) {
                const int size = ::GetSystemMetricsForDpi(side, ::GetDpiForWindow(window_));
                ::SendMessageW(window_, WM_SETICON, kind,
                               reinterpret_cast<LPARAM>(
                                   ::LoadImageW(instance, MAKEINTRESOURCEW(IDI_SWEEPKIN),
                                                IMAGE_ICON, size, size, LR_DEFAULTCOLOR)));
            }
            Translate();
            DescribeControls();
            MakeFonts();
            PlaceControls();
            FitClientArea();
            if (form_.defaultButton != 0)
                ::SendMessageW(window_, DM_SETDEFID, form_.defaultButton, 0);
            return FALSE;  // the focus is set when the page is first shown
        }
        case WM_COMMAND: {
            const int control = LOWORD(wParam);
            if (control == IDOK) {
                Press(form_.defaultButton);
            } else if (control == IDCANCEL) {
                Press(form_.cancelButton);
            } else {
                OnCommand(control, HIWORD(wParam));
            }
            return TRUE;
        }
        case WM_CLOSE:
            // The close box, the system menu and Alt+F4: the window closes (hides)
            // only when the user confirms the exit.
            if (ConfirmExit(boxes_, flow_.App())) ::ShowWindow(window_, SW_HIDE);
            return TRUE;
        case WM_DRAWITEM: {
            const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (item.CtlID != IDC_PICTURE) return FALSE;
            DrawPicture(item);
            ::SetWindowLongPtrW(window_, DWLP_MSGRESULT, TRUE);
            return TRUE;
        }
        case WM_SETCURSOR:
            if (!BusyCursor()) return FALSE;
            ::SetCursor(::LoadCursorW(nullptr, IDC_APPSTARTING));
            ::SetWindowLongPtrW(window_, DWLP_MSGRESULT, TRUE);
            return TRUE;
        case WM_DPICHANGED: {
            // The system scales the dialog's own font and controls; the window keeps
            // the fixed client area at the new DPI.
            const auto* suggested = reinterpret_cast<const RECT*>(lParam);
            ::SetWindowPos(window_, nullptr, suggested->left, suggested->top,
                           suggested->right - suggested->left, suggested->bottom - suggested->top,
                           SWP_NOZORDER | SWP_NOACTIVATE);
            ::PostMessageW(window_, kRemakeFonts, 0, 0);
            return FALSE;
        }
        case kRemakeFonts:
            MakeFonts();
            FitClientArea();
            return TRUE;
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE) ::PostMessageW(window_, kCheckFocus, 0, 0);
            return FALSE;
        case kCheckFocus: {
            const HWND focus = ::GetFocus();
            if (::GetActiveWindow() == window_ &&
                (focus == nullptr || !::IsChild(window_, focus))) {
                const HWND next = Control(IDC_NEXT);
                if (next != nullptr && ::IsWindowEnabled(next))
                    ::SendMessageW(window_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(next), TRUE);
                else
                    ::SendMessageW(window_, WM_NEXTDLGCTL, 0, FALSE);
            }
            return TRUE;
        }
        case kDestroyPage:
            ::DestroyWindow(window_);
            return TRUE;
        default: {
            LRESULT result = 0;
            if (!OnMessage(message, wParam, lParam, result)) return FALSE;
            ::SetWindowLongPtrW(window_, DWLP_MSGRESULT, result);
            return TRUE;
        }
    }
}

std::string WinPage::Tr(const char* text) const {
    return std::string(Translated(form_.context, text));
}

// The captions of the template are the English of the Qt page's form: each is looked
// up in the language's catalogue under that page's context.
void WinPage::Translate() {
    TranslateCaptions(window_, form_.context);
    for (const auto& [control, text] : form_.toolTips) SetToolTip(control, Tr(text));
}

// The picture is a graphic and only decoration, named so as the Qt pages name theirs;
// the explanation under a check box (the static just after it in the template)
// describes the box.
void WinPage::DescribeControls() {
    AccessibleFacts picture;
    picture.name = ControlText(Translated("WizardPage", "Sweepkin's picture (decoration)"));
    picture.role = ROLE_SYSTEM_GRAPHIC;
    SetAccessibleFacts(Control(IDC_PICTURE), std::move(picture));
    for (int label : form_.italicLabels) {
        AccessibleFacts box;
        box.describedBy = Control(label);
        SetAccessibleFacts(::GetWindow(box.describedBy, GW_HWNDPREV), std::move(box));
    }
}

void WinPage::MakeFonts() {
    const auto dialogFont = reinterpret_cast<HFONT>(::SendMessageW(window_, WM_GETFONT, 0, 0));
    LOGFONTW font{};
    if (dialogFont == nullptr || ::GetObjectW(dialogFont, sizeof font, &font) == 0) return;
    LOGFONTW bold = font;
    bold.lfWeight = FW_BOLD;
    LOGFONTW italic = font;
    italic.lfItalic = TRUE;
    const HFONT oldBold = std::exchange(bold_, ::CreateFontIndirectW(&bold));
    const HFONT oldItalic = std::exchange(italic_, ::CreateFontIndirectW(&italic));
    for (int control : form_.boldLabels)
        ::SendMessageW(Control(control), WM_SETFONT, reinterpret_cast<WPARAM>(bold_), TRUE);
    for (int control : form_.italicLabels)
        ::SendMessageW(Control(control), WM_SETFONT, reinterpret_cast<WPARAM>(italic_), TRUE);
    if (oldBold != nullptr) ::DeleteObject(oldBold);
    if (oldItalic != nullptr) ::DeleteObject(oldItalic);
}

// The templates are drawn on the pages' pixel grid at 1.5 by 1.625 pixels a dialog
// unit, which is what the usual dialog font (base units 6 by 13) gives at 96 DPI.
// Another font (Wine's, a user's) gives other units and would move every control:
// each is put back where that grid places it, at this window's DPI.
void WinPage::PlaceControls() {
    RECT units{0, 0, 4, 8};
    ::MapDialogRect(window_, &units);
    const int baseX = units.right;
    const int baseY = units.bottom;
    if (baseX <= 0 || baseY <= 0) return;
    const int dpi = static_cast<int>(::GetDpiForWindow(window_));
    const auto x = [&](LONG value) { return ::MulDiv(value, 6 * dpi, baseX * 96); };
    const auto y = [&](LONG value) { return ::MulDiv(value, 13 * dpi, baseY * 96); };
    for (HWND child = ::GetWindow(window_, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        RECT place;
        ::GetWindowRect(child, &place);
        ::MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&place), 2);
        // A drop-down box's height is its open list's; the closed box keeps its font's.
        const int height =
            ClassOf(child) == L"ComboBox" ? Scaled(window_, 200) : y(place.bottom - place.top);
        ::SetWindowPos(child, nullptr, x(place.left), y(place.top), x(place.right - place.left),
                       height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void WinPage::FitClientArea() {
    const UINT dpi = ::GetDpiForWindow(window_);
    RECT frame{0, 0, Scaled(window_, kClientWidth), Scaled(window_, kClientHeight)};
    ::AdjustWindowRectExForDpi(&frame, static_cast<DWORD>(::GetWindowLongPtrW(window_, GWL_STYLE)),
                               FALSE, static_cast<DWORD>(::GetWindowLongPtrW(window_, GWL_EXSTYLE)),
                               dpi);
    ::SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void WinPage::DrawPicture(const DRAWITEMSTRUCT& item) {
    const HBITMAP picture = Picture();
    if (picture == nullptr) return;
    BITMAP size{};
    ::GetObjectW(picture, sizeof size, &size);
    const HDC source = ::CreateCompatibleDC(item.hDC);
    const HGDIOBJ old = ::SelectObject(source, picture);
    ::SetStretchBltMode(item.hDC, HALFTONE);
    ::SetBrushOrgEx(item.hDC, 0, 0, nullptr);
    ::StretchBlt(item.hDC, 0, 0, Scaled(window_, kPictureWidth), Scaled(window_, kPictureHeight),
                 source, 0, 0, size.bmWidth, size.bmHeight, SRCCOPY);
    ::SelectObject(source, old);
    ::DeleteDC(source);
}

void WinPage::Press(int button) {
    if (button == 0) return;
    const HWND control = Control(button);
    if (control == nullptr || !::IsWindowVisible(control) || !::IsWindowEnabled(control)) return;
    OnCommand(button, BN_CLICKED);
}

void WinPage::Show() {
    if (released_ || window_ == nullptr) return;
    if (::IsWindowVisible(window_)) {
        ::SetForegroundWindow(window_);
        return;
    }
    Guarded([this] { OnShow(); });
    // The show handler may have released its own page (the skipped welcome page).
    if (released_) return;
    const bool first = !placed_;
    if (!placed_) {
        // Centred on the primary monitor's work area.
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        ::GetMonitorInfoW(::MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
        RECT frame;
        ::GetWindowRect(window_, &frame);
        const RECT& area = monitor.rcWork;
        ::SetWindowPos(window_, nullptr,
                       area.left + (area.right - area.left - (frame.right - frame.left)) / 2,
                       area.top + (area.bottom - area.top - (frame.bottom - frame.top)) / 2, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        placed_ = true;
    }
    ::ShowWindow(window_, SW_SHOW);
    ::SetForegroundWindow(window_);
    if (first)
        ::SendMessageW(window_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Control(IDC_NEXT)), TRUE);
}

void WinPage::Hide() {
    if (window_ != nullptr) ::ShowWindow(window_, SW_HIDE);
}

void WinPage::Release() {
    if (released_) return;
    released_ = true;
    Hide();
    if (onReleased) onReleased();
    if (window_ != nullptr) ::PostMessageW(window_, kDestroyPage, 0, 0);
}

bool WinPage::Visible() const {
    return window_ != nullptr && ::IsWindowVisible(window_);
}

bool WinPage::Checked(int control) const {
    return ::IsDlgButtonChecked(window_, control) == BST_CHECKED;
}

// BM_SETCHECK sends no notification: the pages call their own handler where the Qt
// page's toggled signal would run one.
void WinPage::SetChecked(int control, bool checked) {
    ::CheckDlgButton(window_, control, checked ? BST_CHECKED : BST_UNCHECKED);
}

void WinPage::SetText(int control, std::string_view utf8) {
    SetWindowTextUtf8(Control(control), utf8);
}

void WinPage::SetToolTip(int control, std::string_view utf8) {
    if (toolTip_ == nullptr) {
        toolTip_ = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                     WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                                     CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr,
                                     ::GetModuleHandleW(nullptr), nullptr);
        ::SendMessageW(toolTip_, TTM_SETMAXTIPWIDTH, 0, Scaled(window_, 300));
    }
    std::wstring text = ControlText(utf8);
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = window_;
    tool.uId = reinterpret_cast<UINT_PTR>(Control(control));
    tool.lpszText = text.data();
    ::SendMessageW(toolTip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    ::SendMessageW(toolTip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void WinPage::ShowControl(int control, bool shown) {
    ::ShowWindow(Control(control), shown ? SW_SHOW : SW_HIDE);
}

void WinPage::EnableControl(int control, bool enabled) {
    ::EnableWindow(Control(control), enabled ? TRUE : FALSE);
}

void WinPage::Repaint(int control) {
    ::RedrawWindow(Control(control), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

}  // namespace sweepkin
