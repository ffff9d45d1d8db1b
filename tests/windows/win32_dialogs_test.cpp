// The Win32 pages as a screen reader and the Tab key meet them: the seven pages made
// as the program makes them (hidden; nothing is clicked, nothing runs), walked control
// by control, the accessible objects asked through oleacc as a screen reader asks
// them. Needs windows, so run-on-xvfb gives it an X server and a prefix of its own.
//
// Windows names a control whose text is no caption (a drop-down box, whose text is
// its value, a track bar, a progress bar, an edit field) by the static text just
// before it in the template. Wine's oleacc applies that rule to edit fields only (a
// drop-down box it names by its value); for the others the test reads the label
// where Windows would.
#include <windows.h>

#include <commctrl.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "config/choices.h"
#include "config/drive_list.h"
#include "engine/win32_text.h"
#include "flow/page_flow.h"
#include "winpages/resource_ids.h"
#include "winpages/win_pages.h"
#include "winpages/win_wizard.h"

namespace sweepkin {
namespace {

class FailingBoxes final : public MessageBoxes {
  public:
    Answer Ask(std::string_view text, std::string_view) override {
        ADD_FAILURE() << "asked: " << text;
        return Answer::No;
    }
    void Notify(std::string_view text, std::string_view) override {
        ADD_FAILURE() << "told: " << text;
    }
    void ShowError(std::string_view text, std::string_view) override {
        ADD_FAILURE() << "error: " << text;
    }
};

class NoApplication final : public Application {
  public:
    void Terminate() override {}
};

struct ComRelease {
    void operator()(IUnknown* object) const { object->Release(); }
};
using AccessiblePtr = std::unique_ptr<IAccessible, ComRelease>;

std::string Text(BSTR text) {
    std::string utf8 = text != nullptr ? Utf8FromWide(text) : std::string();
    ::SysFreeString(text);
    return utf8;
}

VARIANT Self() {
    VARIANT self;
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    return self;
}

std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    ::GetClassNameW(window, name, 64);
    return name;
}

std::string WindowText(HWND window) {
    wchar_t text[4096] = {};
    ::GetWindowTextW(window, text, 4096);
    return Utf8FromWide(text);
}

LONG_PTR Style(HWND window) {
    return ::GetWindowLongPtrW(window, GWL_STYLE);
}

std::vector<HWND> Children(HWND page) {
    std::vector<HWND> children;
    for (HWND child = ::GetWindow(page, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    return children;
}

class Win32DialogsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX),
                                            ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
        ::InitCommonControlsEx(&controls);
        app_ = new NoApplication;
        boxes_ = new FailingBoxes;
        flow_ = new PageFlow(*app_);
        wizard_ = new WinWizard(PageContext{*flow_, *boxes_});
        ::EnumThreadWindows(
            ::GetCurrentThreadId(),
            [](HWND window, LPARAM) -> BOOL {
                if (const WinPage* page = WinPage::Of(window); page != nullptr)
                    pages_[static_cast<std::size_t>(page->Id())] = window;
                return TRUE;
            },
            0);
    }
    static void TearDownTestSuite() {
        delete wizard_;
        delete flow_;
        delete boxes_;
        delete app_;
    }

    static HWND Page(PageId id) { return pages_[static_cast<std::size_t>(id)]; }
    static HWND Control(PageId id, int control) { return ::GetDlgItem(Page(id), control); }

    static AccessiblePtr Accessible(HWND control) {
        IAccessible* object = nullptr;
        if (FAILED(::AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT),
                                                __uuidof(IAccessible),
                                                reinterpret_cast<void**>(&object))))
            return nullptr;
        return AccessiblePtr(object);
    }
    static std::string Name(HWND control) {
        const AccessiblePtr object = Accessible(control);
        BSTR name = nullptr;
        if (object == nullptr || object->get_accName(Self(), &name) != S_OK) return {};
        return Text(name);
    }
    static std::string Description(HWND control) {
        const AccessiblePtr object = Accessible(control);
        BSTR description = nullptr;
        if (object == nullptr || object->get_accDescription(Self(), &description) != S_OK)
            return {};
        return Text(description);
    }
    static long Role(HWND control) {
        const AccessiblePtr object = Accessible(control);
        VARIANT role;
        ::VariantInit(&role);
        if (object == nullptr || object->get_accRole(Self(), &role) != S_OK || role.vt != VT_I4)
            return 0;
        return role.lVal;
    }
    // The label Windows names a captionless control by: the static text just before it.
    static HWND LabelBefore(HWND control) {
        const HWND before = ::GetWindow(control, GW_HWNDPREV);
        return before != nullptr && ClassOf(before) == L"Static" &&
                       (Style(before) & SS_TYPEMASK) != SS_OWNERDRAW
                   ? before
                   : nullptr;
    }
    // What a screen reader on Windows says the control is.
    static std::string ReadName(HWND control) {
        const std::wstring kind = ClassOf(control);
        if (kind == L"ComboBox" || kind == TRACKBAR_CLASSW || kind == PROGRESS_CLASSW)
            return LabelBefore(control) != nullptr ? WindowText(LabelBefore(control)) : "";
        return Name(control);
    }

    static inline NoApplication* app_ = nullptr;
    static inline FailingBoxes* boxes_ = nullptr;
    static inline PageFlow* flow_ = nullptr;
    static inline WinWizard* wizard_ = nullptr;
    static inline std::array<HWND, kPageCount> pages_{};
};

const std::array<PageId, kPageCount> kPages = {
    PageId::Welcome, PageId::Drive,   PageId::FileKinds,    PageId::CleaningMode,
    PageId::Process, PageId::Closing, PageId::Configuration};

TEST_F(Win32DialogsTest, EveryFocusableControlHasAName) {
    for (const PageId id : kPages) {
        SCOPED_TRACE("page " + std::to_string(static_cast<int>(id)));
        ASSERT_NE(Page(id), nullptr);
        std::vector<int> unnamed;
        int focusable = 0;
        for (const HWND child : Children(Page(id))) {
            // Tab reaches a tab stop; the arrows reach every button of a radio group.
            const bool radio =
                ClassOf(child) == L"Button" && (Style(child) & BS_TYPEMASK) == BS_AUTORADIOBUTTON;
            if ((Style(child) & WS_TABSTOP) == 0 && !radio) continue;
            ++focusable;
            if (ReadName(child).empty()) unnamed.push_back(::GetDlgCtrlID(child));
        }
        EXPECT_GE(focusable, 1);
        EXPECT_EQ(unnamed, std::vector<int>{});
    }
}

// The names no caption gives, each from the label just before its control (a hidden
// one where the page shows none), and the captions' names without their "&".
TEST_F(Win32DialogsTest, LabelsStandJustBeforeTheControlsTheyName) {
    const struct {
        PageId page;
        int control;
        int label;  // 0: named by its caption
        const char* name;
    } cases[] = {
        {PageId::Drive, IDC_DRIVE_BOX, IDC_INSTRUCTIONS, "Choose a drive to clean"},
        {PageId::CleaningMode, IDC_AGGRESSIVENESS, IDC_AGGRESSIVENESS_LABEL, "Agressivity"},
        {PageId::Process, IDC_INSTRUCTIONS, IDC_PROCESS_LABEL, "Process"},
        {PageId::Process, IDC_PROGRESS, IDC_PROGRESS_LABEL, "Process progress"},
        {PageId::FileKinds, IDC_UNNEEDED, 0, "Clean Unneeded files"},
        {PageId::CleaningMode, IDC_REPORT_VIEW, 0, "Create and view"},
        {PageId::Configuration, IDC_NEXT, 0, "Close"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const HWND control = Control(c.page, c.control);
        ASSERT_NE(control, nullptr);
        if (c.label != 0) {
            EXPECT_EQ(LabelBefore(control), Control(c.page, c.label));
        }
        EXPECT_EQ(ReadName(control), c.name);
    }
    // The one Wine's oleacc names by its label itself: the hidden label does it.
    EXPECT_EQ(Name(Control(PageId::Process, IDC_INSTRUCTIONS)), "Process");
    EXPECT_EQ(Style(Control(PageId::Process, IDC_PROCESS_LABEL)) & WS_VISIBLE, 0);
}

// The slider's words, the drive's information and the explanations under the check
// boxes, as the controls' descriptions, read as they stand when asked.
TEST_F(Win32DialogsTest, DescriptionsAreTheTextsThatExplainTheControls) {
    const struct {
        PageId page;
        int control;
        int describedBy;
    } cases[] = {
        {PageId::CleaningMode, IDC_AGGRESSIVENESS, IDC_AGGRESSIVENESS_WORDS},
        {PageId::Drive, IDC_DRIVE_BOX, IDC_DRIVE_INFORMATION},
        {PageId::FileKinds, IDC_TEMPORARY, IDC_TEMPORARY_LABEL},
        {PageId::FileKinds, IDC_INSTALLATION, IDC_INSTALLATION_LABEL},
        {PageId::CleaningMode, IDC_DEFAULT_LOCATIONS, IDC_DEFAULT_LOCATIONS_LABEL},
        {PageId::Configuration, IDC_SERVER_MODE, IDC_SERVER_MODE_LABEL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.describedBy);
        const std::string text = WindowText(Control(c.page, c.describedBy));
        EXPECT_FALSE(text.empty());
        EXPECT_EQ(Description(Control(c.page, c.control)), text);
    }

    // The words follow the slider, as the keys move it.
    const HWND slider = Control(PageId::CleaningMode, IDC_AGGRESSIVENESS);
    const auto level = ::SendMessageW(slider, TBM_GETPOS, 0, 0);
    const std::string before = Description(slider);
    ::SendMessageW(slider, TBM_SETPOS, TRUE, level == 3 ? 0 : 3);
    ::SendMessageW(Page(PageId::CleaningMode), WM_HSCROLL, TB_ENDTRACK,
                   reinterpret_cast<LPARAM>(slider));
    const std::string after = Description(slider);
    EXPECT_NE(after, before);
    EXPECT_EQ(after, WindowText(Control(PageId::CleaningMode, IDC_AGGRESSIVENESS_WORDS)));
    ::SendMessageW(slider, TBM_SETPOS, TRUE, level);
    ::SendMessageW(Page(PageId::CleaningMode), WM_HSCROLL, TB_ENDTRACK,
                   reinterpret_cast<LPARAM>(slider));
}

TEST_F(Win32DialogsTest, EveryPictureIsADecorativeGraphic) {
    for (const PageId id : kPages) {
        SCOPED_TRACE("page " + std::to_string(static_cast<int>(id)));
        const HWND picture = Control(id, IDC_PICTURE);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(Role(picture), ROLE_SYSTEM_GRAPHIC);
        EXPECT_EQ(Name(picture), "Sweepkin's picture (decoration)");
        EXPECT_EQ(Style(picture) & WS_TABSTOP, 0);
    }
}

// Tab goes through the controls as the page reads: down the page, and along a row
// from left to right (a row: tops within half a line of each other).
TEST_F(Win32DialogsTest, TabOrderIsTheReadingOrder) {
    for (const PageId id : kPages) {
        SCOPED_TRACE("page " + std::to_string(static_cast<int>(id)));
        const HWND page = Page(id);
        ::ShowWindow(page, SW_SHOWNOACTIVATE);
        std::vector<HWND> stops;
        for (const HWND child : Children(page))
            if ((Style(child) & (WS_TABSTOP | WS_VISIBLE | WS_DISABLED)) ==
                (WS_TABSTOP | WS_VISIBLE))
                stops.push_back(child);
        ASSERT_FALSE(stops.empty());
        const auto place = [page](HWND control) {
            RECT rect;
            ::GetWindowRect(control, &rect);
            ::MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&rect), 2);
            return rect;
        };
        for (std::size_t i = 0; i < stops.size(); ++i) {
            const HWND next = stops[(i + 1) % stops.size()];
            // The dialog manager's own Tab order is the template's.
            EXPECT_EQ(::GetNextDlgTabItem(page, stops[i], FALSE), next) << i;
            if (i + 1 == stops.size()) break;
            const RECT a = place(stops[i]);
            const RECT b = place(next);
            const LONG halfLine = (a.bottom - a.top) / 2;
            const bool sameRow = b.top - a.top <= halfLine && a.top - b.top <= halfLine;
            EXPECT_TRUE(sameRow ? b.left > a.left : b.top > a.top)
                << ::GetDlgCtrlID(stops[i]) << " before " << ::GetDlgCtrlID(next);
        }
        ::ShowWindow(page, SW_HIDE);
    }
}

// The drive page selects the drive saved last time by its root wherever it stands
// now; where it is gone, nothing, and the page says which drive is missing. Writes the
// settings file, so only in run-on-xvfb's throwaway prefix.
TEST(Win32DrivePage, SelectsTheSavedDriveByItsRoot) {
    if (::GetEnvironmentVariableW(L"SWEEPKIN_THROWAWAY_PREFIX", nullptr, 0) == 0)
        GTEST_SKIP() << "writes the settings file; run through run-on-xvfb";
    const std::vector<DriveEntry> drives = {{"C: [SYSTEM]", "C:\\", kDriveFixed},
                                            {"S:", "S:\\", kDriveFixed}};
    const struct {
        const char* what;
        int savedIndex;
        const char* savedRoot;  // "": none saved beside the position
        int selected;
        bool missing;
    } cases[] = {
        {"saved root listed", 1, "S:\\", 1, false},
        {"moved", 0, "S:\\", 1, false},
        {"gone", 1, "Q:\\", -1, true},
        {"none saved", 1, "", 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SaveDrive(c.savedIndex, c.savedRoot);
        NoApplication app;
        FailingBoxes boxes;
        PageFlow flow(app);
        DrivePage page(PageContext{flow, boxes}, drives);
        page.Create();
        const HWND box = ::GetDlgItem(page.Window(), IDC_DRIVE_BOX);
        EXPECT_EQ(::SendMessageW(box, CB_GETCURSEL, 0, 0), c.selected);
        EXPECT_EQ(page.SelectedDrive(),
                  c.selected >= 0 ? drives[static_cast<std::size_t>(c.selected)].drive : "");
        const std::string information =
            WindowText(::GetDlgItem(page.Window(), IDC_DRIVE_INFORMATION));
        EXPECT_EQ(information.find("The drive chosen last time, Q:\\, is not in the list now.") !=
                      std::string::npos,
                  c.missing)
            << information;
    }
}

}  // namespace
}  // namespace sweepkin
