// The process page and the cleaning run it starts, headless, on a fixture drive: the
// page's states, whole runs with the choices read from the other pages, Cancel and a
// close request handled inside the run's event pumping, a second run, and the Qt side
// of the run's display. Every run works in the test's own folder: the drive, TEMP,
// the trash folders and the settings all lie in it, and canaries beside the drive
// must come through untouched.
#include <gtest/gtest.h>
#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>
#include <QCheckBox>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <fstream>
#include <functional>

#include "config/page_texts.h"
#include "engine/summary.h"
#include "engine/trash.h"

#include "engine/cleanup.h"
#include "flow/qt_platform.h"
#include "pages/process_page.h"
#include "pages/qt_run_display.h"
#include "wizard_fixture.h"

namespace sweepkin {
namespace {

const std::string kReadyText =
    "As soon as you click on the Clean button, Sweepkin will proceed to clean the selected "
    "files from the selected drive";

// Runs `action` inside the next event pumping: the first pump of a run's main pass.
void InNextPump(std::function<void()> action) {
    QTimer::singleShot(0, std::move(action));
}

class ProcessRunTest : public WizardTest {
  protected:
    ProcessRunTest() {
        // The user's trash is cleaned only where it lies on the drive.
        tree_.SetEnv("XDG_DATA_HOME", tree_.Path("drive/data"));
        MakeJunk();
    }

    // The drive's junk, the default locations' contents and the canaries, made anew.
    void MakeJunk() {
        ::unlink(tree_.Path("drive/Sweepkin.log").c_str());
        tree_.File("drive/keep.txt", 10);
        tree_.File("drive/a.tmp", 100);
        tree_.File("drive/b.bak", 2048);
        tree_.File("drive/empty.dat", 0);
        tree_.File("drive/sub/c.TMP", 1);
        tree_.File("drive/sub/d.cab", 5);
        tree_.File(kDriveTrash, 3000);  // the drive's trash
        tree_.File("temp/t1.dat", 1);   // TEMP
        tree_.File(kHomeTrash, 1);      // the user's trash
        // Canaries: beside the drive, and in HOME, which is no default location.
        tree_.File("outside/z.tmp", 1);
        tree_.File("outside/old.bak", 1);
        tree_.File("home/h.tmp", 1);
    }

    QPushButton* NextButton() const { return Control<QPushButton>(PageId::Process, "nextButton"); }
    QProgressBar* Bar() const { return Control<QProgressBar>(PageId::Process, "progressBar"); }
    std::string Instructions() const { return Text(PageId::Process, "instructionsLabel"); }
    // The ready text, with the recap of the run under it.
    void ExpectReadyText() const {
        EXPECT_TRUE(Instructions().starts_with(kReadyText + "\n\nDrive " + drive_ + ": "))
            << Instructions();
    }
    const RunReport& Report() const { return wizard_->LastRun(); }
    void Clean() { Next(PageId::Process); }

    void ExpectCanariesKept() const {
        for (const char* path :
             {"outside/z.tmp", "outside/old.bak", "home/h.tmp", "drive/keep.txt"})
            EXPECT_TRUE(tree_.Exists(path)) << path;
    }
    void ExpectFinished() const {
        EXPECT_EQ(NextButton()->text().toStdString(), "&Next");
        EXPECT_EQ(NextButton()->toolTip().toStdString(), "Next page");
        EXPECT_TRUE(Control(PageId::Process, "previousButton")->isEnabled());
        // A run whose report is kept ends with the page's own way back.
        EXPECT_EQ(Instructions(),
                  FormatSummary(Report()) + FormatRunNotes(Report()) +
                      (Report().keptReport.path.empty() ? "" : "\n\n" + PutBackButtonNote()));
    }

    const std::string kDriveTrash = "drive/.Trash-" + std::to_string(::getuid()) + "/files/x.dat";
    const std::string kHomeTrash = "drive/data/Trash/files/y.dat";
};

TEST_F(ProcessRunTest, PageGoesFromReadyThroughRunningToFinishedAndBackToReady) {
    WalkTo(PageId::Process);
    EXPECT_EQ(NextButton()->text().toStdString(), "&Clean");
    EXPECT_EQ(NextButton()->toolTip().toStdString(), "Clean disk");
    EXPECT_TRUE(Control(PageId::Process, "previousButton")->isEnabled());
    EXPECT_FALSE(Bar()->isVisible());
    ExpectReadyText();

    struct {
        bool seen = false;
        std::string caption, hint, text;
        bool previousEnabled = true, barVisible = false, busy = false;
    } running;
    InNextPump([&] {
        running.seen = true;
        running.caption = NextButton()->text().toStdString();
        running.hint = NextButton()->toolTip().toStdString();
        running.text = Instructions();
        running.previousEnabled = Control(PageId::Process, "previousButton")->isEnabled();
        running.barVisible = Bar()->isVisible();
        running.busy = QApplication::overrideCursor() != nullptr &&
                       QApplication::overrideCursor()->shape() == Qt::BusyCursor;
    });
    Clean();
    ASSERT_TRUE(running.seen);
    EXPECT_EQ(running.caption, "&Cancel");
    EXPECT_EQ(running.hint, "Cancel the current process");
    EXPECT_EQ(running.text, "Sweepkin is now cleaning files for drive " + drive_ +
                                "\n\nPlease, be patient, this could take several minutes");
    EXPECT_FALSE(running.previousEnabled);
    EXPECT_TRUE(running.barVisible);
    EXPECT_TRUE(running.busy);

    ExpectFinished();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(Bar()->isVisible());
    EXPECT_EQ(Bar()->value(), Bar()->maximum());

    // Back and forth: ready again, the bar stays shown at 0 of 100.
    Previous(PageId::Process);
    Next(PageId::CleaningMode);
    EXPECT_EQ(NextButton()->text().toStdString(), "&Clean");
    EXPECT_EQ(NextButton()->toolTip().toStdString(), "Clean disk");
    ExpectReadyText();
    EXPECT_TRUE(Bar()->isVisible());
    EXPECT_EQ(Bar()->value(), 0);
    EXPECT_EQ(Bar()->maximum(), 100);

    // After a run, Next leads to the closing page.
    Clean();
    Next(PageId::Process);
    FlushReleases();
    EXPECT_EQ(VisiblePages(), std::vector<PageId>{PageId::Closing});
    EXPECT_TRUE(boxes_.shown.empty());
}

// The run reads the choices from the pages' controls: kinds, default locations,
// level and report mode.
TEST_F(ProcessRunTest, WholeRunCleansTheFixtureDriveAsThePagesSay) {
    const std::string log = drive_ + "/Sweepkin.log";
    const struct {
        const char* file;
        std::vector<std::string> removed;
        std::vector<std::string> kept;
        std::int64_t freed;  // bytes
        ReportMode report;
    } cases[] = {
        // Defaults: temporary and unneeded files, default locations, level 2, view.
        {"",
         {"drive/a.tmp", "drive/b.bak", "drive/empty.dat", "drive/sub/c.TMP", kDriveTrash,
          "temp/t1.dat", kHomeTrash},
         {"drive/sub/d.cab"},
         100 + 2048 + 1 + 3000 + 1 + 1,
         ReportMode::View},
        // Level 0 only lists.
        {"[Options]\nAgressivity=0\nReport=1\n",
         {},
         {"drive/a.tmp", "drive/b.bak", "drive/empty.dat", "drive/sub/c.TMP", "drive/sub/d.cab",
          kDriveTrash, "temp/t1.dat", kHomeTrash},
         0,
         ReportMode::Create},
        {"[Options]\nDefault=0\nInstallation=1\nReport=0\nAgressivity=3\n",
         {"drive/a.tmp", "drive/b.bak", "drive/empty.dat", "drive/sub/c.TMP", "drive/sub/d.cab"},
         {kDriveTrash, "temp/t1.dat", kHomeTrash},
         100 + 2048 + 1 + 5,
         ReportMode::Disabled},
        {"[Options]\nTemporary=0\nUnneeded=0\nInstallation=1\nDefault=0\nReport=1\n"
         "Agressivity=1\n",
         {"drive/sub/d.cab"},
         {"drive/a.tmp", "drive/b.bak", "drive/empty.dat", "drive/sub/c.TMP", kDriveTrash},
         5,
         ReportMode::Create},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        MakeJunk();
        viewed_.clear();
        WriteSettings(c.file);
        WalkTo(PageId::Process);
        Clean();

        for (const std::string& path : c.removed) EXPECT_FALSE(tree_.Exists(path)) << path;
        for (const std::string& path : c.kept) EXPECT_TRUE(tree_.Exists(path)) << path;
        ExpectCanariesKept();
        EXPECT_TRUE(tree_.Exists("config/Sweepkin.ini") || std::string(c.file).empty());
        EXPECT_EQ(Report().counts.cleanedFiles, static_cast<std::int64_t>(c.removed.size()));
        EXPECT_EQ(Report().counts.bytesFreed, c.freed);
        EXPECT_EQ(Report().listing.entries > 0, c.removed.empty());

        ExpectFinished();
        EXPECT_NE(Instructions().find("Report on drive " + drive_ + "\n"), std::string::npos);
        EXPECT_NE(
            Instructions().find("  Cleaned Files: " + std::to_string(c.removed.size()) + "\n"),
            std::string::npos);
        EXPECT_EQ(tree_.Exists("drive/Sweepkin.log"), c.report != ReportMode::Disabled);
        EXPECT_EQ(viewed_, c.report == ReportMode::View ? std::vector<std::string>{log}
                                                        : std::vector<std::string>{});
        EXPECT_TRUE(boxes_.shown.empty());
    }
}

// A run to the trash from the wizard keeps its report, and "Put back" restores it
// once, showing what could not come back.
TEST_F(ProcessRunTest, TrashRunKeepsItsReportAndPutBackRestoresIt) {
    WriteSettings("[Options]\nTrash=1\nDefault=0\nAgressivity=2\nReport=0\n");
    WalkTo(PageId::Process);
    auto* putBack = Control<QPushButton>(PageId::Process, "putBackButton");
    EXPECT_FALSE(putBack->isVisible());
    Clean();
    const std::vector<std::string> trashed = {"drive/a.tmp", "drive/b.bak", "drive/empty.dat",
                                              "drive/sub/c.TMP"};
    for (const std::string& path : trashed) EXPECT_FALSE(tree_.Exists(path)) << path;
    EXPECT_EQ(Report().trash.entries, 4);
    ASSERT_FALSE(Report().keptReport.path.empty());
    EXPECT_TRUE(Report().keptReport.path.starts_with(tree_.Path("state/sweepkin/runs/")));
    EXPECT_NE(Instructions().find("The run's report is kept at " + Report().keptReport.path +
                                  ": sweepkin-run --restore last puts them all back"),
              std::string::npos)
        << Instructions();
    ExpectFinished();
    ASSERT_TRUE(putBack->isVisible());
    EXPECT_EQ(putBack->text().toStdString(), "P&ut back");
    // The page names its own way back too, last.
    EXPECT_TRUE(Instructions().ends_with(
        "\n\nHere, the Put back button below puts every entry of this run back in one step."))
        << Instructions();
    const std::string runSummary = Instructions();

    tree_.File("drive/b.bak", 1);  // a new file of an old name
    putBack->click();
    EXPECT_FALSE(putBack->isVisible());
    for (const char* path : {"drive/a.tmp", "drive/empty.dat", "drive/sub/c.TMP"})
        EXPECT_TRUE(tree_.Exists(path)) << path;
    EXPECT_EQ(tree_.Read("drive/b.bak").size(), 1u);
    // The run's summary stays, the restore's result below it; the line naming the
    // button goes with the button.
    const std::string withoutButton =
        runSummary.substr(0, runSummary.size() - PutBackButtonNote().size() - 2);
    EXPECT_TRUE(Instructions().starts_with(withoutButton + "\n\n")) << Instructions();
    EXPECT_EQ(Instructions().find(PutBackButtonNote()), std::string::npos) << Instructions();
    EXPECT_NE(Instructions().find("Put back 3 of 4 entries", withoutButton.size()),
              std::string::npos)
        << Instructions();
    EXPECT_NE(Instructions().find("1 entry stays in the trash, since its name is taken"),
              std::string::npos);
    EXPECT_NE(Instructions().find("\n  " + drive_ + "/b.bak"), std::string::npos);
    EXPECT_TRUE(boxes_.shown.empty());
    ExpectCanariesKept();

    // Back and ready again: no button until the next run to the trash.
    Previous(PageId::Process);
    Next(PageId::CleaningMode);
    EXPECT_FALSE(putBack->isVisible());
}

TEST_F(ProcessRunTest, CancelStopsTheRunAfterTheEntryItIsOnAndSeveralClicksAreOne) {
    for (int i = 0; i < 40; ++i) tree_.File("drive/many/" + std::to_string(i) + ".tmp");
    WalkTo(PageId::Process);
    std::string captionAfterCancel;
    // The default-locations pass pumps nothing: the clicks land in the main pass.
    InNextPump([&] {
        for (int i = 0; i < 3; ++i) Clean();
        captionAfterCancel = NextButton()->text().toStdString();
    });
    Clean();

    EXPECT_EQ(captionAfterCancel, "&Cancel");
    EXPECT_EQ(Report().counts.processedFiles, 1);
    ASSERT_EQ(boxes_.shown.size(), 1u);
    EXPECT_EQ(boxes_.shown[0].icon, ShownBox::Icon::Information);
    EXPECT_EQ(boxes_.shown[0].text, "Clean-up cancelled at the user request\n");
    EXPECT_EQ(boxes_.shown[0].title, "Sweepkin - Cancel -");
    ExpectFinished();
    // The bar stays where the run stopped.
    EXPECT_LT(Bar()->value(), Bar()->maximum());

    // The default locations were emptied in full; the main pass stopped at once.
    for (const std::string& path : {std::string("temp/t1.dat"), kHomeTrash})
        EXPECT_FALSE(tree_.Exists(path)) << path;
    int left = 0;
    for (int i = 0; i < 40; ++i) left += tree_.Exists("drive/many/" + std::to_string(i) + ".tmp");
    EXPECT_GE(left, 39);
    ExpectCanariesKept();
    // The log is still handled by the report mode.
    EXPECT_EQ(viewed_, std::vector<std::string>{drive_ + "/Sweepkin.log"});
}

TEST_F(ProcessRunTest, CloseAnsweredNoDuringARunLeavesTheRunGoing) {
    WalkTo(PageId::Process);
    bool closed = true, visible = false;
    std::string caption;
    InNextPump([&] {
        boxes_.Queue(Answer::No);
        closed = Page(PageId::Process)->close();
        visible = Page(PageId::Process)->isVisible();
        caption = NextButton()->text().toStdString();
    });
    Clean();
    EXPECT_FALSE(closed);
    EXPECT_TRUE(visible);
    EXPECT_EQ(caption, "&Cancel");
    EXPECT_EQ(app_.terminations, 0);
    EXPECT_EQ(Report().counts.cleanedFiles, 7);
    ExpectFinished();
    EXPECT_EQ(boxes_.shown.size(), 1u);
}

// With Qt's own termination, in the real event loop: Yes hides the page, the run
// finishes every step unseen, and the program ends once Clean has returned.
TEST_F(ProcessRunTest, CloseConfirmedDuringARunHidesThePageFinishesTheRunThenEnds) {
    QtApplication qtApplication;
    WalkTo(PageId::Process, &qtApplication);
    bool closed = false, hiddenInRun = false, cleanReturned = false;
    QTimer::singleShot(0, [&] {
        InNextPump([&] {
            boxes_.Queue(Answer::Yes);
            closed = Page(PageId::Process)->close();
            hiddenInRun = !Page(PageId::Process)->isVisible();
        });
        Clean();
        cleanReturned = true;
    });
    QTimer hung;  // a loop that never ends fails the test
    hung.setSingleShot(true);
    QObject::connect(&hung, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    hung.start(20000);
    EXPECT_EQ(QApplication::exec(), 0);

    EXPECT_TRUE(closed);
    EXPECT_TRUE(hiddenInRun);
    EXPECT_TRUE(cleanReturned);
    EXPECT_FALSE(Page(PageId::Process)->isVisible());
    EXPECT_EQ(Report().counts.cleanedFiles, 7);
    ExpectFinished();
    EXPECT_EQ(viewed_, std::vector<std::string>{drive_ + "/Sweepkin.log"});
    ExpectCanariesKept();
}

// With the trash switch on, the wizard's run moves what it would remove into the
// user's trash (here on the drive, so the home trash), with the paths they came from,
// and passes over the folders the saved keep list names.
TEST_F(ProcessRunTest, TrashSwitchMovesToTheTrashAndTheKeepListHolds) {
    WriteSettings("[Options]\nTrash=1\n[Keep]\nCount=1\nPattern1=**/sub\n");
    WalkTo(PageId::Process);
    Clean();
    ExpectFinished();
    // Emptying the trash first removed its two entries for good.
    EXPECT_EQ(Report().trash.entries, 3);
    EXPECT_EQ(Report().counts.cleanedFiles, 5);
    for (const char* name : {"a.tmp", "b.bak", "empty.dat"}) {
        EXPECT_FALSE(tree_.Exists(std::string("drive/") + name)) << name;
        EXPECT_TRUE(tree_.Exists(std::string("drive/data/Trash/files/") + name)) << name;
    }
    EXPECT_NE(tree_.Read("drive/data/Trash/info/a.tmp.trashinfo")
                  .find("\nPath=" + EncodeTrashPath(drive_) + "/a.tmp\n"),
              std::string::npos);
    EXPECT_TRUE(tree_.Exists("drive/sub/c.TMP"));
    // The trash was emptied first, as the default locations are; TEMP lies off the
    // drive, so its entries could not go to the drive's trash and were left alone.
    EXPECT_FALSE(tree_.Exists(kDriveTrash));
    EXPECT_FALSE(tree_.Exists(kHomeTrash));
    EXPECT_TRUE(tree_.Exists("temp/t1.dat"));
    EXPECT_NE(Instructions().find("moved to the trash at " + drive_ + "/data/Trash"),
              std::string::npos)
        << Instructions();
    ExpectCanariesKept();
}

TEST_F(ProcessRunTest, SecondRunStartsFromZeroWithTheNewChoices) {
    WalkTo(PageId::Process);
    Clean();
    EXPECT_EQ(Report().counts.cleanedFiles, 7);

    Previous(PageId::Process);
    Control<QRadioButton>(PageId::CleaningMode, "reportDisabledButton")->click();
    Next(PageId::CleaningMode);
    tree_.File("drive/e.tmp", 4096);
    tree_.File("drive/f.old", 1024);
    Clean();
    EXPECT_EQ(Report().counts.cleanedFiles, 2);
    EXPECT_EQ(Report().counts.bytesFreed, 5120);
    EXPECT_NE(Instructions().find("  Cleaned Files: 2\n  KBytes Freed: 5\n"), std::string::npos)
        << Instructions();
    ExpectFinished();
    EXPECT_FALSE(tree_.Exists("drive/Sweepkin.log"));
    EXPECT_EQ(viewed_.size(), 1u);  // only the first run viewed its log
}

// A file larger than the used-space estimate pushes the percentage past 100: the
// maximum doubles and the run ends with the bar full.
TEST_F(ProcessRunTest, BarFollowsAPercentageBeyondItsMaximum) {
    // Twice the whole file system, so no estimate of its used space can keep the
    // percentage at or under 100, whatever else is using it meanwhile.
    const auto space = QueryDriveSpace(drive_);
    const std::int64_t base = std::max<std::int64_t>(space ? space->totalKBytes : 0, 2000000);
    tree_.File("drive/huge.dat", base * 1024 * 2);  // sparse
    WalkTo(PageId::Process);
    Clean();
    EXPECT_GE(Bar()->maximum(), 200);
    EXPECT_EQ(Bar()->value(), Bar()->maximum());
    EXPECT_TRUE(tree_.Exists("drive/huge.dat"));
}

// The summary and every note the run appends after it can be read on the page: the
// text scrolls inside the instructions' room, and the page keeps its size.
TEST_F(ProcessRunTest, SummaryWithManyNotesCanBeScrolledToItsLastLine) {
    WalkTo(PageId::Process);
    QWidget* page = Page(PageId::Process);
    auto* label = Control<QLabel>(PageId::Process, "instructionsLabel");
    auto* area = Control<QScrollArea>(PageId::Process, "instructionsScroll");
    QScrollBar* bar = area->verticalScrollBar();
    const QSize pageSize = page->size();
    EXPECT_EQ(pageSize, QSize(472, 293));
    EXPECT_EQ(Describe(area->geometry()), "201,0 270x145");
    // Before a run the text fits: nothing to scroll, no bar, no frame.
    EXPECT_EQ(bar->maximum(), 0);
    EXPECT_FALSE(bar->isVisibleTo(page));
    EXPECT_EQ(area->frameWidth(), 0);

    Clean();
    ExpectFinished();
    // A dozen notes after the summary, as the run appends them, some of them long
    // enough to wrap.
    std::string notes;
    for (int i = 1; i <= 12; ++i) {
        const std::string note =
            "\nNote " + std::to_string(i) + ": " +
            (i % 3 == 0 ? "could not remove " + drive_ + "/a/rather/long/path/to/some/file.tmp"
                        : std::string("kept"));
        SetInstructionsText(*label, label->text() + QString::fromStdString(note));
        notes += note;
    }
    const std::string text = FormatSummary(Report()) + FormatRunNotes(Report()) + notes;
    ASSERT_EQ(Instructions(), text);

    // The label is as tall as its whole text at the width it is given, and no wider
    // than the room beside the bar.
    const QRect room = label->contentsRect();
    const QRect needed =
        QFontMetrics(label->font())
            .boundingRect(QRect(room.topLeft(), QSize(room.width(), 100000)),
                          static_cast<int>(label->alignment()) | Qt::TextWordWrap, label->text());
    EXPECT_GT(needed.height(), area->viewport()->height());
    EXPECT_LE(needed.height(), room.height());
    EXPECT_LE(needed.width(), room.width());
    EXPECT_LE(label->width(), area->viewport()->width());
    // The bar reaches every line: scrolled to its end, the label's last pixel row is
    // the viewport's last.
    EXPECT_TRUE(bar->isVisibleTo(page));
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), label->height() - area->viewport()->height());
    bar->setValue(bar->maximum());
    EXPECT_EQ(label->mapTo(area->viewport(), QPoint(0, label->height())).y(),
              area->viewport()->height());
    EXPECT_EQ(page->size(), pageSize);
    EXPECT_EQ(Describe(area->geometry()), "201,0 270x145");

    // Ready again: the ready text and its recap, shown from the top.
    Previous(PageId::Process);
    Next(PageId::CleaningMode);
    ExpectReadyText();
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(label->mapTo(area->viewport(), QPoint(0, 0)).y(), 0);
    EXPECT_EQ(page->size(), pageSize);
}

// "Create and view" where the viewer started finds nothing to open the log with: the
// summary says so below the run's notes (and the name of Put back, which comes first
// after a run to the trash), as where no viewer could be started at all.
TEST_F(ProcessRunTest, ViewerThatFindsNoneIsSaidBelowTheSummary) {
    const std::string note =
        "\n\nThe report log could not be opened in a viewer; it is at " + drive_ + "/Sweepkin.log";
    for (const char* settings : {"[Options]\nAgressivity=1\nDefault=0\nReport=2\nTrash=0\n",
                                 "[Options]\nAgressivity=1\nDefault=0\nReport=2\nTrash=1\n"}) {
        SCOPED_TRACE(settings);
        MakeJunk();
        viewerFindsNone_ = true;
        WriteSettings(settings);
        WalkTo(PageId::Process);
        Clean();
        const std::string finished = Instructions();
        QCoreApplication::processEvents();
        EXPECT_EQ(Instructions(), finished + note);
    }
}

// ---- the run's display over Qt ---------------------------------------------------

// The desktop's viewer through an xdg-open of the test's own on the PATH, whose exit
// says whether it found a viewer.
TEST(DesktopViewerTest, SaysWhenXdgOpenFoundNoViewer) {
    testing::TempTree tree;
    tree.SetEnv("PATH", tree.Dir("bin") + ":/usr/bin:/bin");
    const struct {
        const char* exit;
        bool openedNothing;
    } cases[] = {{"0", false}, {"3", true}, {"4", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exit);
        std::ofstream(tree.Path("bin/xdg-open"))
            << "#!/bin/sh\nprintf '%s' \"$1\" > \"$(dirname \"$0\")/opened\"\nexit " << c.exit
            << "\n";
        ::chmod(tree.Path("bin/xdg-open").c_str(), 0755);
        bool said = false;
        ASSERT_TRUE(OpenInDesktopViewer(tree.Path("Sweepkin.log"), [&] { said = true; }));
        // Its end reaches the event loop after it has written its file.
        for (int i = 0; i < 500 && !said && !tree.Exists("bin/opened"); ++i) QTest::qWait(10);
        for (int i = 0; i < 20 && !said; ++i) QTest::qWait(10);
        EXPECT_EQ(tree.Read("bin/opened"), tree.Path("Sweepkin.log"));
        EXPECT_EQ(said, c.openedNothing);
        ::unlink(tree.Path("bin/opened").c_str());
    }
}

TEST(QtRunDisplayTest, KeepsAPositionBeyondTheBarAndShowsWhatFits) {
    QProgressBar bar;
    bar.setRange(0, 100);
    bar.setValue(7);
    QLabel label;
    ScriptedMessageBoxes boxes;
    std::vector<std::string> viewed;
    bool viewerOpens = true;
    QtRunDisplay display(bar, label, boxes, [&](const std::string& path, std::function<void()>) {
        viewed.push_back(path);
        return viewerOpens;
    });
    EXPECT_EQ(display.Position(), 7);

    display.Started();
    display.Started();
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    display.Progress(100, "/x/");
    EXPECT_EQ(bar.value(), 100);
    display.Progress(150, "/x/");
    EXPECT_EQ(display.Position(), 150);
    EXPECT_EQ(bar.maximum(), 200) << "an outgrown bar doubles";
    EXPECT_EQ(bar.value(), 150);
    display.DefaultLocationsDone();
    EXPECT_EQ(bar.value(), 151);

    RunReport report;
    report.drive = "/x";
    report.outcome = RunOutcome::Cancelled;
    display.Finished(report);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].icon, ShownBox::Icon::Information);
    EXPECT_EQ(bar.value(), 151) << "a cancelled run leaves the bar where it stopped";
    EXPECT_EQ(label.text().toStdString(), FormatSummary(report) + FormatRunNotes(report));
    display.OpenLog("/x/Sweepkin.log");
    EXPECT_EQ(viewed, std::vector<std::string>{"/x/Sweepkin.log"});
    EXPECT_EQ(label.text().toStdString(), FormatSummary(report) + FormatRunNotes(report));

    // No viewer could be started: the page says so, and where the log is.
    viewerOpens = false;
    display.OpenLog("/x/Sweepkin\x1b[2J.log");
    EXPECT_EQ(label.text().toStdString(),
              FormatSummary(report) + FormatRunNotes(report) +
                  "\n\nThe report log could not be opened in a viewer; it is at "
                  "/x/Sweepkin\\x1B[2J.log");
}

}  // namespace
}  // namespace sweepkin
