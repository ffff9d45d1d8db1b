// The Win32 review window driven as a user drives it, in a fixture tree of the
// test's own: a listing run on the process page, Review, one entry unchecked with
// Space, the list filtered, "Clean checked" through its question (answered by the
// test's boxes, never shown), and then every checked entry gone, the filtered-out one
// included, and the unchecked one still there. Needs windows: run-on-xvfb.
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/page_texts.h"
#include "engine/listing.h"
#include "engine/run_options.h"
#include "engine/win32_text.h"
#include "flow/page_flow.h"
#include "tests/windows/win_tree.h"
#include "winpages/resource_ids.h"
#include "winpages/win_pages.h"
#include "winpages/win_platform.h"

namespace sweepkin {
namespace {

using testing::WinTree;

// Says Yes to every question and keeps it; nothing else is expected.
class AnsweringBoxes final : public MessageBoxes {
  public:
    Answer Ask(std::string_view text, std::string_view) override {
        asked.emplace_back(text);
        return Answer::Yes;
    }
    void Notify(std::string_view text, std::string_view) override {
        ADD_FAILURE() << "told: " << text;
    }
    void ShowError(std::string_view text, std::string_view) override {
        ADD_FAILURE() << "error: " << text;
    }
    std::vector<std::string> asked;
};

class NoApplication final : public Application {
  public:
    void Terminate() override {}
};

void Click(HWND window, int control) {
    ::SendMessageW(window, WM_COMMAND, MAKEWPARAM(control, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(window, control)));
}

std::string ItemText(HWND list, int item, int column) {
    wchar_t text[1024] = {};
    LVITEMW asked{};
    asked.iSubItem = column;
    asked.pszText = text;
    asked.cchTextMax = 1024;
    ::SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(item),
                   reinterpret_cast<LPARAM>(&asked));
    return Utf8FromWide(text);
}

int ItemCount(HWND list) {
    return static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
}

// The place of the row whose shown path ends in `name`; -1 when none does.
int Find(HWND list, const std::string& name) {
    for (int item = 0; item < ItemCount(list); ++item) {
        const std::string path = ItemText(list, item, 0);
        if (path.size() >= name.size() &&
            path.compare(path.size() - name.size(), name.size(), name) == 0)
            return item;
    }
    return -1;
}

bool ItemChecked(HWND list, int item) {
    return ::SendMessageW(list, LVM_GETITEMSTATE, static_cast<WPARAM>(item), LVIS_STATEIMAGEMASK) ==
           INDEXTOSTATEIMAGEMASK(2);
}

TEST(Win32Review, CleansTheCheckedEntriesAndKeepsTheUncheckedOne) {
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX),
                                        ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&controls);
    WinTree tree;
    tree.Dir("drive");
    tree.Dir("drive\\sub");
    tree.File("drive\\a.tmp", 10);
    tree.File("drive\\b.tmp", 20);
    tree.File("drive\\sub\\c.tmp", 30);
    tree.File("drive\\notes.txt", 5);

    // A listing: level 0, no default locations, no report log.
    OptionValues values;
    values.drive = tree.Path("drive");
    values.temporary = true;
    values.report = ReportMode::Disabled;
    const FixedOptions options(values);
    RunReport report;
    NoApplication app;
    AnsweringBoxes boxes;
    PageFlow flow(app);
    ProcessPage page(PageContext{flow, boxes}, CleaningRun{options, report});
    page.Create();
    page.Show();
    const HWND window = page.Window();
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(window, IDC_REVIEW)));
    Click(window, IDC_NEXT);
    ASSERT_TRUE(::IsWindowVisible(::GetDlgItem(window, IDC_REVIEW)));
    for (const char* name : {"a.tmp", "b.tmp", "sub\\c.tmp", "notes.txt"})
        EXPECT_TRUE(tree.Exists(std::string("drive\\") + name)) << name;

    Click(window, IDC_REVIEW);
    ASSERT_NE(page.Review(), nullptr);
    const HWND review = page.Review()->Window();
    EXPECT_TRUE(::IsWindowVisible(review));
    EXPECT_FALSE(::IsWindowEnabled(window)) << "the page takes no input under the review";
    const HWND list = ::GetDlgItem(review, IDC_REVIEW_LIST);
    const HWND totals = ::GetDlgItem(review, IDC_REVIEW_TOTALS);
    ASSERT_EQ(ItemCount(list), 3);
    // By path, as the window opens.
    EXPECT_EQ(Find(list, "a.tmp"), 0);
    EXPECT_EQ(Find(list, "sub\\c.tmp"), 2);
    EXPECT_EQ(ItemText(list, 0, 1), "10 bytes");
    EXPECT_EQ(ItemText(list, 0, 3), "temporary");
    EXPECT_EQ(WindowTextOf(totals), "Checked: 3 of 3 entries, 60 bytes");

    // Space on the selected row unchecks it.
    const int b = Find(list, "b.tmp");
    ASSERT_GE(b, 0);
    EXPECT_TRUE(ItemChecked(list, b));
    LVITEMW select{};
    select.state = select.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    ::SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(b),
                   reinterpret_cast<LPARAM>(&select));
    ::SetFocus(list);
    ::SendMessageW(list, WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_FALSE(ItemChecked(list, b));
    EXPECT_EQ(WindowTextOf(totals), "Checked: 2 of 3 entries, 40 bytes");

    // A click on the size header sorts by size, and a second one turns it round.
    NMLISTVIEW column{};
    column.hdr = {list, IDC_REVIEW_LIST, LVN_COLUMNCLICK};
    column.iItem = -1;
    column.iSubItem = 1;
    for (const int clicks : {1, 2}) {
        ::SendMessageW(review, WM_NOTIFY, IDC_REVIEW_LIST, reinterpret_cast<LPARAM>(&column));
        EXPECT_EQ(Find(list, "sub\\c.tmp"), clicks == 1 ? 2 : 0) << clicks;
    }

    // The filter, in another case, hides the checked a.tmp.
    ::SetWindowTextW(::GetDlgItem(review, IDC_REVIEW_FILTER), L"SUB\\");
    ASSERT_EQ(ItemCount(list), 1);
    EXPECT_EQ(Find(list, "sub\\c.tmp"), 0);

    Click(review, IDC_REVIEW_CLEAN);
    EXPECT_EQ(boxes.asked, (std::vector<std::string>{ReviewCleanQuestion(2, 40, 1, false)}));
    EXPECT_FALSE(::IsWindowVisible(review));
    // The page cleans once the window's handler is over, from its queue.
    for (int turn = 0; turn < 100 && page.Review() != nullptr; ++turn) {
        PumpWaitingMessages();
        ::Sleep(10);
    }
    EXPECT_EQ(page.Review(), nullptr) << "the listing is used up";
    EXPECT_TRUE(::IsWindowEnabled(window));
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(window, IDC_REVIEW)));
    EXPECT_FALSE(tree.Exists("drive\\a.tmp"));
    EXPECT_FALSE(tree.Exists("drive\\sub\\c.tmp"));
    EXPECT_TRUE(tree.Exists("drive\\b.tmp"));
    EXPECT_TRUE(tree.Exists("drive\\notes.txt"));
}

}  // namespace
}  // namespace sweepkin
