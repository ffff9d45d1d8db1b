// The page flow over pages that only record what is done to them, ConfirmExit, and
// the display check.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/display_check.h"
#include "flow/confirm_exit.h"
#include "flow/page_flow.h"
#include "tests/support/scripted_message_boxes.h"

namespace sweepkin {
namespace {

using Log = std::vector<std::string>;

const char* Name(PageId id) {
    static const char* const names[] = {"Welcome", "Drive",   "FileKinds",    "CleaningMode",
                                        "Process", "Closing", "Configuration"};
    return names[static_cast<int>(id)];
}

class RecordingApplication final : public Application {
  public:
    explicit RecordingApplication(Log& log) : log_(log) {}
    void Terminate() override { log_.push_back("terminate"); }

  private:
    Log& log_;
};

// Shows as the Qt pages do: the show handler first, then visible unless the handler
// released the page.
class FakePage final : public Page {
  public:
    FakePage(PageId id, Log& log) : id_(id), log_(log) {}

    void Show() override {
        log_.push_back(std::string("show ") + Name(id_));
        if (showHandler) showHandler();
        if (!released_) visible_ = true;
    }
    void Hide() override {
        log_.push_back(std::string("hide ") + Name(id_));
        visible_ = false;
    }
    void Release() override {
        log_.push_back(std::string("release ") + Name(id_));
        EXPECT_FALSE(released_) << Name(id_) << " released twice";
        released_ = true;
        visible_ = false;
    }
    bool Visible() const override { return visible_; }

    std::function<void()> showHandler;

  private:
    PageId id_;
    Log& log_;
    bool visible_ = false;
    bool released_ = false;
};

class PageFlowTest : public ::testing::Test {
  protected:
    PageFlowTest() {
        for (int i = 0; i < kPageCount; ++i) {
            pages_[i] = std::make_unique<FakePage>(static_cast<PageId>(i), log);
            flow.Attach(static_cast<PageId>(i), *pages_[i]);
        }
        Fake(PageId::Welcome).showHandler = [this] { flow.WelcomeShown(showWelcome); };
        Fake(PageId::Closing).showHandler = [this] { flow.ClosingShown(showClosing); };
        Fake(PageId::Configuration).showHandler = [this] {
            flow.ConfigurationShown(showConfiguration);
        };
    }

    FakePage& Fake(PageId id) { return *pages_[static_cast<int>(id)]; }

    // Puts the flow on `id` the way the user gets there, then forgets the log.
    void WalkTo(PageId id) {
        flow.Start();
        for (int i = 0; i < static_cast<int>(id); ++i) flow.Forward(static_cast<PageId>(i));
        ASSERT_TRUE(flow.Visible(id));
        log.clear();
    }

    std::vector<PageId> VisiblePages() const {
        std::vector<PageId> visible;
        for (int i = 0; i < kPageCount; ++i)
            if (flow.Visible(static_cast<PageId>(i))) visible.push_back(static_cast<PageId>(i));
        return visible;
    }

    Log log;
    RecordingApplication app{log};
    PageFlow flow{app};
    bool showWelcome = true;
    bool showClosing = true;
    bool showConfiguration = true;

  private:
    std::unique_ptr<FakePage> pages_[kPageCount];
};

TEST_F(PageFlowTest, WholeWalkWithDefaultsShowsBeforeItHidesAndReleasesAtTheClosingPage) {
    flow.Start();
    for (int i = 0; i < kPageCount; ++i) flow.Forward(static_cast<PageId>(i));
    EXPECT_EQ(log, (Log{"show Welcome", "show Drive", "hide Welcome", "show FileKinds",
                        "hide Drive", "show CleaningMode", "hide FileKinds", "show Process",
                        "hide CleaningMode", "show Closing", "release Welcome", "release Drive",
                        "release FileKinds", "release CleaningMode", "hide Process",
                        "show Configuration", "hide Closing", "terminate"}));
}

struct MoveCase {
    PageId from;
    Log forward;
    Log back;
};

class PageFlowMoves : public PageFlowTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(PageFlowMoves, NextFollowsTheTable) {
    const MoveCase& c = GetParam();
    WalkTo(c.from);
    flow.Forward(c.from);
    EXPECT_EQ(log, c.forward) << "Next on " << Name(c.from);
}

TEST_P(PageFlowMoves, PreviousFollowsTheTable) {
    const MoveCase& c = GetParam();
    WalkTo(c.from);
    flow.Back(c.from);
    EXPECT_EQ(log, c.back) << "Previous on " << Name(c.from);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PageFlowMoves,
    ::testing::Values(
        MoveCase{PageId::Welcome, {"show Drive", "hide Welcome"}, {"terminate"}},
        MoveCase{PageId::Drive, {"show FileKinds", "hide Drive"}, {"show Welcome", "hide Drive"}},
        MoveCase{PageId::FileKinds,
                 {"show CleaningMode", "hide FileKinds"},
                 {"show Drive", "hide FileKinds"}},
        MoveCase{PageId::CleaningMode,
                 {"show Process", "hide CleaningMode"},
                 {"show FileKinds", "hide CleaningMode"}},
        MoveCase{PageId::Process,
                 {"show Closing", "release Welcome", "release Drive", "release FileKinds",
                  "release CleaningMode", "hide Process"},
                 {"show CleaningMode", "hide Process"}},
        MoveCase{PageId::Closing, {"show Configuration", "hide Closing"}, {}},
        MoveCase{PageId::Configuration, {"terminate"}, {}}),
    [](const auto& info) { return std::string(Name(info.param.from)); });

TEST_F(PageFlowTest, WelcomeSwitchedOffAtStartLeavesTheDrivePageAndNoWayBack) {
    showWelcome = false;
    flow.Start();
    EXPECT_EQ(log, (Log{"show Welcome", "show Drive", "release Welcome"}));
    EXPECT_EQ(VisiblePages(), std::vector<PageId>{PageId::Drive});
    EXPECT_FALSE(flow.Exists(PageId::Welcome));
    EXPECT_FALSE(flow.CanGoBack(PageId::Drive));

    log.clear();
    flow.Back(PageId::Drive);
    EXPECT_TRUE(log.empty());

    // The closing page does not release the welcome page a second time.
    for (PageId id : {PageId::Drive, PageId::FileKinds, PageId::CleaningMode, PageId::Process})
        flow.Forward(id);
    EXPECT_EQ(std::count(log.begin(), log.end(), "release Welcome"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "release Drive"), 1);
}

TEST_F(PageFlowTest, WelcomeSwitchedOffLaterStaysOnScreen) {
    WalkTo(PageId::Drive);
    showWelcome = false;  // a hand edit while the program runs
    flow.Back(PageId::Drive);
    EXPECT_EQ(log, (Log{"show Welcome", "hide Drive"}));
    EXPECT_EQ(VisiblePages(), std::vector<PageId>{PageId::Welcome});
}

TEST_F(PageFlowTest, ClosingSwitchedOffEndsTheProgramAndStillHidesTheProcessPage) {
    WalkTo(PageId::Process);
    showClosing = false;
    flow.Forward(PageId::Process);
    EXPECT_EQ(log, (Log{"show Closing", "terminate", "hide Process"}));
    EXPECT_TRUE(flow.Exists(PageId::Welcome));
}

TEST_F(PageFlowTest, ConfigurationSwitchedOffEndsTheProgramAtFinish) {
    WalkTo(PageId::Closing);
    showConfiguration = false;
    flow.Forward(PageId::Closing);
    EXPECT_EQ(log, (Log{"show Configuration", "terminate", "hide Closing"}));
}

TEST_F(PageFlowTest, ReleasedPagesAreNeverUsedAgain) {
    WalkTo(PageId::Configuration);
    for (PageId id : {PageId::Welcome, PageId::Drive, PageId::FileKinds, PageId::CleaningMode}) {
        EXPECT_FALSE(flow.Exists(id));
        EXPECT_FALSE(flow.Visible(id));
        flow.Release(id);
        flow.Forward(id);
        flow.Back(id);
    }
    // The process page's Previous would lead to a released page.
    flow.Back(PageId::Process);
    EXPECT_TRUE(log.empty()) << log.front();
}

TEST(ConfirmExitTest, YesTerminatesAndNoLeavesEverything) {
    for (Answer answer : {Answer::Yes, Answer::No}) {
        Log log;
        RecordingApplication app(log);
        ScriptedMessageBoxes boxes;
        boxes.Queue(answer);
        EXPECT_EQ(ConfirmExit(boxes, app), answer == Answer::Yes);
        EXPECT_EQ(log, answer == Answer::Yes ? Log{"terminate"} : Log{});
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].icon, ShownBox::Icon::Question);
        EXPECT_EQ(boxes.shown[0].text, "Are you sure to exit?");
        EXPECT_EQ(boxes.shown[0].title, "Sweepkin - Exit -");
    }
}

TEST(ShowExceptionTest, MessageAndFullStopUnderTheProgramTitle) {
    ScriptedMessageBoxes boxes;
    ShowException(boxes, std::runtime_error("Unable to write to Sweepkin.ini"));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].icon, ShownBox::Icon::Error);
    EXPECT_EQ(boxes.shown[0].text, "Unable to write to Sweepkin.ini.");
    EXPECT_EQ(boxes.shown[0].title, "Sweepkin");
}

TEST(CanOpenDisplayTest, Table) {
    using Env = std::map<std::string, std::string>;
    const struct {
        Env env;
        bool expected;
    } cases[] = {
        {{}, false},
        {{{"DISPLAY", ":0"}}, true},
        {{{"DISPLAY", ""}}, false},
        {{{"WAYLAND_DISPLAY", "wayland-0"}}, true},
        {{{"QT_QPA_PLATFORM", "offscreen"}}, true},
        {{{"QT_QPA_PLATFORM", "xcb"}}, false},
        {{{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":1"}}, true},
        {{{"QT_QPA_PLATFORM", "xcb"}, {"WAYLAND_DISPLAY", "wayland-0"}}, false},
        {{{"QT_QPA_PLATFORM", "wayland-egl"}, {"WAYLAND_DISPLAY", "wayland-0"}}, true},
        {{{"QT_QPA_PLATFORM", "wayland;xcb"}, {"DISPLAY", ":0"}}, true},
        {{{"QT_QPA_PLATFORM", "wayland;xcb"}}, false},
        {{{"QT_QPA_PLATFORM", "vnc:size=800x600"}}, true},
        {{{"QT_QPA_PLATFORM", ""}, {"DISPLAY", ":0"}}, true},
    };
    for (const auto& c : cases) {
        std::string described;
        for (const auto& [name, value] : c.env) described += name + "=" + value + " ";
        EXPECT_EQ(CanOpenDisplay([&](const char* name) -> const char* {
                      const auto it = c.env.find(name);
                      return it == c.env.end() ? nullptr : it->second.c_str();
                  }),
                  c.expected)
            << described;
    }
}

TEST(WizardCommandLineTest, Table) {
    using Action = WizardCommand::Action;
    const struct {
        std::vector<std::string_view> args;
        Action expected;
    } cases[] = {
        {{}, Action::RunWizard},
        {{"--help"}, Action::ShowHelp},
        {{"-h"}, Action::ShowHelp},
        {{"--version"}, Action::ShowVersion},
        {{"--version", "--help"}, Action::ShowHelp},
        {{"--help", "--version"}, Action::ShowHelp},
        {{"--drive"}, Action::Refuse},
        {{"-platform"}, Action::Refuse},  // Qt's own options are not taken either
        {{"--help", "extra"}, Action::Refuse},
        {{""}, Action::Refuse},
    };
    for (const auto& c : cases) {
        const WizardCommand command = ParseWizardCommandLine(c.args);
        EXPECT_EQ(command.action, c.expected) << testing::PrintToString(c.args);
        EXPECT_EQ(command.refusal.empty(), c.expected != Action::Refuse);
    }
}

TEST(WizardCommandLineTest, RefusalShowsTheArgumentEscapedOnOneLine) {
    const std::vector<std::string_view> args = {"--x\x1b[2J\n"};
    const std::string refusal = ParseWizardCommandLine(args).refusal;
    EXPECT_NE(refusal.find("'--x\\x1B[2J\\n'"), std::string::npos) << refusal;
    EXPECT_EQ(refusal.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace sweepkin
