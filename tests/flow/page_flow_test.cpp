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

#include "tests/support/scripted_message_boxes.h"
#include "flow/confirm_exit.h"
#include "app/display_check.h"
#include "flow/page_flow.h"

namespace sweepkin {
namespace {

using Log = std::vector<std::string>;

const char* Name(PageId id) {
    static const char* const names[] = {"About",   "Drive",   "Options",      "Options2",
                                        "Process", "Lisence", "Configuration"};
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
        Fake(PageId::About).showHandler = [this] { flow.WelcomeShown(aboutShow); };
        Fake(PageId::Lisence).showHandler = [this] { flow.ClosingShown(lisenceShow); };
        Fake(PageId::Configuration).showHandler = [this] {
            flow.ConfigurationShown(configurationShow);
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
    bool aboutShow = true;
    bool lisenceShow = true;
    bool configurationShow = true;

  private:
    std::unique_ptr<FakePage> pages_[kPageCount];
};

TEST_F(PageFlowTest, WholeWalkWithDefaultsShowsBeforeItHidesAndReleasesAtTheClosingPage) {
    flow.Start();
    for (int i = 0; i < kPageCount; ++i) flow.Forward(static_cast<PageId>(i));
    EXPECT_EQ(log,
              (Log{"show About", "show Drive", "hide About", "show Options", "hide Drive",
                   "show Options2", "hide Options", "show Process", "hide Options2", "show Lisence",
                   "release About", "release Drive", "release Options", "release Options2",
                   "hide Process", "show Configuration", "hide Lisence", "terminate"}));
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
        MoveCase{PageId::About, {"show Drive", "hide About"}, {"terminate"}},
        MoveCase{PageId::Drive, {"show Options", "hide Drive"}, {"show About", "hide Drive"}},
        MoveCase{
            PageId::Options, {"show Options2", "hide Options"}, {"show Drive", "hide Options"}},
        MoveCase{
            PageId::Options2, {"show Process", "hide Options2"}, {"show Options", "hide Options2"}},
        MoveCase{PageId::Process,
                 {"show Lisence", "release About", "release Drive", "release Options",
                  "release Options2", "hide Process"},
                 {"show Options2", "hide Process"}},
        MoveCase{PageId::Lisence, {"show Configuration", "hide Lisence"}, {}},
        MoveCase{PageId::Configuration, {"terminate"}, {}}),
    [](const auto& info) { return std::string(Name(info.param.from)); });

TEST_F(PageFlowTest, WelcomeSwitchedOffAtStartLeavesTheDrivePageAndNoWayBack) {
    aboutShow = false;
    flow.Start();
    EXPECT_EQ(log, (Log{"show About", "show Drive", "release About"}));
    EXPECT_EQ(VisiblePages(), std::vector<PageId>{PageId::Drive});
    EXPECT_FALSE(flow.Exists(PageId::About));
    EXPECT_FALSE(flow.CanGoBack(PageId::Drive));

    log.clear();
    flow.Back(PageId::Drive);
    EXPECT_TRUE(log.empty());

    // The closing page does not release the welcome page a second time.
    for (PageId id : {PageId::Drive, PageId::Options, PageId::Options2, PageId::Process})
        flow.Forward(id);
    EXPECT_EQ(std::count(log.begin(), log.end(), "release About"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "release Drive"), 1);
}

TEST_F(PageFlowTest, WelcomeSwitchedOffLaterStaysOnScreen) {
    WalkTo(PageId::Drive);
    aboutShow = false;  // a hand edit while the program runs
    flow.Back(PageId::Drive);
    EXPECT_EQ(log, (Log{"show About", "hide Drive"}));
    EXPECT_EQ(VisiblePages(), std::vector<PageId>{PageId::About});
}

TEST_F(PageFlowTest, ClosingSwitchedOffEndsTheProgramAndStillHidesTheProcessPage) {
    WalkTo(PageId::Process);
    lisenceShow = false;
    flow.Forward(PageId::Process);
    EXPECT_EQ(log, (Log{"show Lisence", "terminate", "hide Process"}));
    EXPECT_TRUE(flow.Exists(PageId::About));
}

TEST_F(PageFlowTest, ConfigurationSwitchedOffEndsTheProgramAtFinish) {
    WalkTo(PageId::Lisence);
    configurationShow = false;
    flow.Forward(PageId::Lisence);
    EXPECT_EQ(log, (Log{"show Configuration", "terminate", "hide Lisence"}));
}

TEST_F(PageFlowTest, ReleasedPagesAreNeverUsedAgain) {
    WalkTo(PageId::Configuration);
    for (PageId id : {PageId::About, PageId::Drive, PageId::Options, PageId::Options2}) {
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

}  // namespace
}  // namespace sweepkin
