// The wizard with every page, headless, over a fixture folder of the test's own
// (TempTree: HOME, XDG_*, TEMP and TMP point into it): the drive page offers only
// drives made in that folder, message boxes are answered from a script, the report
// viewer is recorded and termination is counted.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "config/settings.h"
#include "flow/page_flow.h"
#include "pages/wizard.h"
#include "tests/support/scripted_message_boxes.h"
#include "tests/support/temp_tree.h"

namespace sweepkin {

class CountingApplication final : public Application {
  public:
    void Terminate() override { ++terminations; }
    int terminations = 0;
};

inline void FlushReleases() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

inline std::string Describe(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
           "x" + std::to_string(r.height());
}

// One row of a table of controls: where the control stands, its text and its hint.
struct ControlPlace {
    PageId id;
    const char* name;
    QRect place;
    const char* text;  // nullptr: not a fixed text, or checked elsewhere
    const char* hint;  // nullptr: not checked
};

// Public, so that the lambdas of a table of cases can reach it through the fixture.
class WizardTest : public ::testing::Test {
  public:
    WizardTest() {
        // TMP shares TEMP's folder, which lies apart from the settings file: a run
        // empties it.
        tree_.SetEnv("TMP", tree_.Path("temp"));
        drive_ = tree_.Dir("drive");
        drives_ = {{drive_ + " [FIXTURE]", drive_, kDriveFixed}};
    }
    ~WizardTest() override {
        wizard_.reset();
        FlushReleases();
    }

    // The settings file as the next start finds it.
    static void WriteSettings(const std::string& text) { std::ofstream(SettingsPath()) << text; }
    static std::string Setting(const char* section, const char* key) {
        return Settings().ReadText(section, key, "(none)");
    }
    // Writes fail from now on: the settings folder lies below a regular file.
    void BreakSettingsFolder() {
        const char* folder = std::getenv("XDG_CONFIG_HOME");
        settingsFolder_ = folder != nullptr ? folder : "";
        tree_.File("blocker");
        tree_.SetEnv("XDG_CONFIG_HOME", tree_.Path("blocker/config"));
    }
    void RepairSettingsFolder() { tree_.SetEnv("XDG_CONFIG_HOME", settingsFolder_); }

    // The drive list and the recorded report viewer, as a start hands them to the pages.
    WizardServices Services() {
        const std::vector<DriveEntry> drives = drives_;
        return {[drives] { return drives; },
                [this](const std::string& path, std::function<void()> openedNothing) {
                    viewed_.push_back(path);
                    if (viewerFindsNone_) QTimer::singleShot(0, std::move(openedNothing));
                    return true;
                }};
    }
    // Creates the seven pages and shows the first, as the program entry does; the
    // flow terminates through `app`, the counting one unless a test gives its own.
    void Start(Application* app = nullptr) {
        wizard_.reset();
        FlushReleases();
        flow_ = std::make_unique<PageFlow>(app != nullptr ? *app : app_);
        wizard_ = std::make_unique<Wizard>(PageContext{*flow_, boxes_}, Services());
        flow_->Start();
    }
    // From a fresh start to `id` by Next on every page before it; past the process
    // page, its first click is Clean, a run on the fixture drive.
    void WalkTo(PageId id, Application* app = nullptr) {
        Start(app);
        for (int i = 0; i < static_cast<int>(id); ++i) {
            if (static_cast<PageId>(i) == PageId::Process) Next(PageId::Process);
            Next(static_cast<PageId>(i));
        }
        FlushReleases();
        ASSERT_EQ(VisiblePages(), std::vector<PageId>{id});
    }
    void Next(PageId id) { Control<QPushButton>(id, "nextButton")->click(); }
    // A key press as the user makes it: to the page's focused control, passed on to
    // the page when the control does not take it.
    void Press(PageId id, Qt::Key key) {
        QWidget* page = Page(id);
        QTest::keyClick(page->focusWidget() != nullptr ? page->focusWidget() : page, key);
    }
    void Previous(PageId id) { Control<QPushButton>(id, "previousButton")->click(); }

    WizardPage* Page(PageId id) const { return wizard_->Find(id); }
    template <class Widget = QWidget>
    Widget* Control(PageId id, const char* name) const {
        Widget* widget = Page(id)->findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    std::string Text(PageId id, const char* name) const {
        const QWidget* control = Control(id, name);
        if (const auto* label = qobject_cast<const QLabel*>(control))
            return label->text().toStdString();
        return qobject_cast<const QAbstractButton*>(control)->text().toStdString();
    }
    std::vector<PageId> VisiblePages() const {
        std::vector<PageId> visible;
        for (int i = 0; i < kPageCount; ++i) {
            const WizardPage* page = Page(static_cast<PageId>(i));
            if (page != nullptr && page->isVisible()) visible.push_back(static_cast<PageId>(i));
        }
        return visible;
    }
    // Every control of the table at its place, with its hint and text where given.
    void ExpectControlPlaces(std::span<const ControlPlace> controls) const {
        for (const ControlPlace& c : controls) {
            SCOPED_TRACE(c.name);
            const QWidget* control = Control(c.id, c.name);
            // In the page's coordinates, also for a control inside a scrolling area.
            EXPECT_EQ(Describe(QRect(control->mapTo(Page(c.id), QPoint(0, 0)), control->size())),
                      Describe(c.place));
            if (c.hint != nullptr) {
                EXPECT_EQ(control->toolTip().toStdString(), c.hint);
            }
            if (c.text != nullptr) {
                EXPECT_EQ(Text(c.id, c.name), c.text);
            }
        }
    }

    testing::TempTree tree_;
    std::string drive_;
    std::vector<DriveEntry> drives_;
    CountingApplication app_;
    ScriptedMessageBoxes boxes_;
    std::vector<std::string> viewed_;
    // The viewer starts, and finds nothing to open the log with.
    bool viewerFindsNone_ = false;
    std::unique_ptr<PageFlow> flow_;
    std::unique_ptr<Wizard> wizard_;

  private:
    std::string settingsFolder_;
};

}  // namespace sweepkin
