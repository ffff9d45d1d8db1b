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
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "pages/wizard.h"
#include "scripted_message_boxes.h"
#include "shell/page_flow.h"
#include "shell/settings.h"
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

class WizardTest : public ::testing::Test {
  protected:
    WizardTest() {
        // TempTree leaves TMP unset; a run then empties TEMP alone.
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

    // Creates the seven pages and shows the first, as the program entry does; the
    // flow terminates through `app`, the counting one unless a test gives its own.
    void Start(Application* app = nullptr) {
        wizard_.reset();
        FlushReleases();
        flow_ = std::make_unique<PageFlow>(app != nullptr ? *app : app_);
        const std::vector<DriveEntry> drives = drives_;
        WizardServices services{[drives] { return drives; },
                                [this](const std::string& path) { viewed_.push_back(path); }};
        wizard_ = std::make_unique<Wizard>(PageContext{*flow_, boxes_}, services);
        flow_->Start();
    }
    // From a fresh start to `id` by Next on every page before it (not past the
    // process page, whose Next starts a run).
    void WalkTo(PageId id, Application* app = nullptr) {
        Start(app);
        for (int i = 0; i < static_cast<int>(id); ++i) Next(static_cast<PageId>(i));
        FlushReleases();
        ASSERT_EQ(VisiblePages(), std::vector<PageId>{id});
    }
    void Next(PageId id) { Control<QPushButton>(id, "butNext")->click(); }
    void Previous(PageId id) { Control<QPushButton>(id, "butPrevious")->click(); }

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

    testing::TempTree tree_;
    std::string drive_;
    std::vector<DriveEntry> drives_;
    CountingApplication app_;
    ScriptedMessageBoxes boxes_;
    std::vector<std::string> viewed_;
    std::unique_ptr<PageFlow> flow_;
    std::unique_ptr<Wizard> wizard_;
};

}  // namespace sweepkin
