// "Clean as administrator" on the process page, headless, over the fixture drive of
// wizard_fixture.h: when the button is offered, and whole runs through
// tests/runner/fake-pkexec, which runs the real sweepkin-run unprivileged in the
// test's own tree (HOME, XDG_*, TEMP and TMP inside it). pkexec's answers, the
// runner's refusal and a run held until Cancel come from tiny scripts written in
// that tree.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QProgressBar>
#include <QTimer>
#include <fstream>

#include "engine/listing.h"
#include "engine/run_stream.h"
#include "engine/summary.h"
#include "engine/translate.h"
#include "flow/message_box.h"
#include "pages/admin_run.h"
#include "pages/process_page.h"
#include "wizard_fixture.h"

namespace sweepkin {
namespace {

const char* const kLevelOne =
    "[Options]\nTemporary=1\nUnneeded=1\nInstallation=0\nDefault=0\nTrash=0\nReport=1\n"
    "Agressivity=1\n";

class AdminRunTest : public WizardTest {
  protected:
    AdminRunTest() {
        tree_.File("drive/keep.txt", 10);
        tree_.File("drive/a.tmp", 100);
        tree_.File("drive/b.bak", 2048);
        tree_.File("drive/sub/c.TMP", 1);
        tree_.File("outside/z.tmp", 1);  // a canary beside the drive
    }

    // An executable script in the tree.
    std::string Script(const std::string& name, const std::string& body) {
        const std::string path = tree_.File(name, 0, 0755);
        std::ofstream(path) << "#!/bin/sh\n" << body;
        ::chmod(path.c_str(), 0755);
        return path;
    }

    // The process page with the runner and pkexec given, the button offered.
    ProcessPage* ReadyPage(const std::string& settings, QString pkexec = SWEEPKIN_FAKE_PKEXEC,
                           QString runner = SWEEPKIN_RUN) {
        WriteSettings(settings);
        WalkTo(PageId::Process);
        auto* page = static_cast<ProcessPage*>(Page(PageId::Process));
        page->SetAdministratorRun({runner, pkexec, [](const std::string&) { return true; }});
        return page;
    }
    QPushButton* Button(const char* name) const {
        return Control<QPushButton>(PageId::Process, name);
    }
    std::string Instructions() const { return Text(PageId::Process, "instructionsLabel"); }
    void ExpectReady(const std::string& readyText) const {
        EXPECT_EQ(Text(PageId::Process, "nextButton"), "&Clean");
        EXPECT_TRUE(Button("previousButton")->isEnabled());
        EXPECT_TRUE(Button("adminButton")->isVisible());
        EXPECT_FALSE(Control(PageId::Process, "progressBar")->isVisible());
        EXPECT_EQ(Instructions(), readyText);
    }
};

TEST(AdministratorRunOffer, OnlyANonRootWizardWithPkexecOnADriveWhoseRootItCannotWrite) {
    const struct {
        unsigned euid;
        bool rootWritable;
        bool pkexec;
        bool offered;
    } cases[] = {{1000, false, true, true},
                 {1000, true, true, false},
                 {0, false, true, false},
                 {0, true, true, false},
                 {1000, false, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.euid) + (c.rootWritable ? " writable" : " read-only") +
                     (c.pkexec ? "" : " no pkexec"));
        EXPECT_EQ(OffersAdministratorRun(c.euid, c.rootWritable, c.pkexec), c.offered);
    }
}

// The page asks for the chosen drive and shows the button only in the ready stage.
// The system's own decision offers it on a root the user cannot write, never to a
// wizard of root's (as these tests usually run).
TEST_F(AdminRunTest, ButtonIsOfferedAsTheDecisionSaysForTheChosenDrive) {
    for (const mode_t rootMode : {0755, 0555}) {
        SCOPED_TRACE(rootMode);
        ::chmod(drive_.c_str(), rootMode);
        WalkTo(PageId::Process);
        EXPECT_EQ(Button("adminButton")->isVisible(), ::geteuid() != 0 && rootMode == 0555);
    }
    ::chmod(drive_.c_str(), 0755);
    auto* page = static_cast<ProcessPage*>(Page(PageId::Process));
    std::string asked;
    for (const bool offered : {true, false}) {
        asked.clear();
        page->SetAdministratorRun({SWEEPKIN_RUN, SWEEPKIN_FAKE_PKEXEC, [&](const std::string& d) {
                                       asked = d;
                                       return offered;
                                   }});
        EXPECT_EQ(Button("adminButton")->isVisible(), offered);
        EXPECT_EQ(asked, drive_);
    }
    page->SetAdministratorRun(
        {SWEEPKIN_RUN, SWEEPKIN_FAKE_PKEXEC, [](const std::string&) { return true; }});
    Next(PageId::Process);  // a normal run: not offered once it is over
    EXPECT_EQ(Text(PageId::Process, "nextButton"), "&Next");
    EXPECT_FALSE(Button("adminButton")->isVisible());
}

// A level-1 run through the fake pkexec: the runner removes the junk but what the keep
// list (passed in the keep file) holds, and its summary is the page's.
TEST_F(AdminRunTest, RunThroughPkexecCleansTheDriveAndShowsTheRunnersSummary) {
    ReadyPage(std::string(kLevelOne) + "[Keep]\nCount=1\nPattern1=" + drive_ + "/b.bak\n");
    Button("adminButton")->click();

    EXPECT_FALSE(tree_.Exists("drive/a.tmp"));
    EXPECT_FALSE(tree_.Exists("drive/sub/c.TMP"));
    for (const char* kept : {"drive/keep.txt", "drive/b.bak", "outside/z.tmp"})
        EXPECT_TRUE(tree_.Exists(kept)) << kept;
    EXPECT_TRUE(Instructions().starts_with(
        "Sweepkin has finished the clean-up\n\nReport on drive " + drive_ + "\n"))
        << Instructions();
    EXPECT_NE(Instructions().find("  Cleaned Files: 2\n"), std::string::npos) << Instructions();
    // The log the run created is root's: the user is told where it is and why it
    // does not open.
    EXPECT_NE(Instructions().find("\n\nThe report log, " + drive_ +
                                  "/Sweepkin.log, belongs to the administrator: you cannot read "
                                  "it without the administrator's rights."),
              std::string::npos)
        << Instructions();
    EXPECT_EQ(Text(PageId::Process, "nextButton"), "&Next");
    EXPECT_TRUE(Button("previousButton")->isEnabled());
    EXPECT_EQ(Control<QProgressBar>(PageId::Process, "progressBar")->value(), 100);
    for (const char* hidden : {"adminButton", "putBackButton", "reviewButton"})
        EXPECT_FALSE(Button(hidden)->isVisible()) << hidden;
    EXPECT_TRUE(boxes_.shown.empty());
}

// The runner is given the choices of the wizard's own run, server mode too, and only
// where they are chosen.
TEST_F(AdminRunTest, RunnerIsGivenTheWizardsChoicesServerModeToo) {
    const std::string recorded = tree_.Path("arguments");
    const std::string pkexec =
        Script("recording-pkexec", "printf '%s\\n' \"$@\" >'" + recorded + "'\nexec '" +
                                       SWEEPKIN_FAKE_PKEXEC + "' \"$@\"\n");
    for (const bool server : {false, true}) {
        SCOPED_TRACE(server);
        ReadyPage(std::string(kLevelOne) + "[Configuration]\nServer=" + (server ? "1" : "0") + "\n",
                  QString::fromStdString(pkexec));
        Button("adminButton")->click();
        std::ifstream file(recorded);
        std::vector<std::string> words;
        for (std::string word; std::getline(file, word);) words.push_back(word);
        // The keep file, of the default keep list, is a temporary name.
        const auto keep = std::find(words.begin(), words.end(), "--keep-file");
        ASSERT_LT(keep + 1, words.end());
        words.erase(keep, keep + 2);
        const std::vector<std::string> expected = [&] {
            std::vector<std::string> w = {SWEEPKIN_RUN,   "--privileged-run",   "--drive", drive_,
                                          "--kinds",      "temporary,unneeded", "--level", "1",
                                          "--no-default", "--report",           "create"};
            if (server) w.emplace_back("--server");
            return w;
        }();
        EXPECT_EQ(words, expected);
        // The runner took them: the run went through.
        EXPECT_NE(Instructions().find("  Cleaned Files: "), std::string::npos) << Instructions();
        EXPECT_TRUE(boxes_.shown.empty());
    }
}

// Cancel closes the runner's standard input. The pkexec here holds the run until its
// standard input ends, so the click surely comes while it goes.
TEST_F(AdminRunTest, CancelClosesTheRunnersInputAndTheRunEndsCancelled) {
    const std::string pkexec = Script(
        "held-pkexec", std::string("cat >/dev/null\nexec '") + SWEEPKIN_FAKE_PKEXEC + "' \"$@\"\n");
    ReadyPage(kLevelOne, QString::fromStdString(pkexec));
    std::string caption;
    bool previousEnabled = true;
    QTimer::singleShot(50, [&] {
        caption = Text(PageId::Process, "nextButton");
        previousEnabled = Button("previousButton")->isEnabled();
        Next(PageId::Process);
    });
    // The cancel box comes first, as after the page's own runs, and the summary after it.
    std::string besideTheBox;
    boxes_.onNotify = [&] { besideTheBox = Instructions(); };
    Button("adminButton")->click();

    EXPECT_FALSE(besideTheBox.starts_with("Sweepkin has finished")) << besideTheBox;
    EXPECT_EQ(caption, "&Cancel");
    EXPECT_FALSE(previousEnabled);
    EXPECT_TRUE(tree_.Exists("drive/a.tmp"));
    EXPECT_EQ(Text(PageId::Process, "nextButton"), "&Next");
    EXPECT_TRUE(Instructions().starts_with("Sweepkin has finished the clean-up")) << Instructions();
    ASSERT_EQ(boxes_.shown.size(), 1U);
    EXPECT_EQ(boxes_.shown[0].text, TranslatedText("Summary", kCancelledText));
}

// The program quitting during the run ends the local loop: the runner is cancelled
// and waited for, not left behind.
TEST_F(AdminRunTest, QuittingDuringTheRunCancelsTheRunner) {
    const std::string pkexec = Script(
        "held-pkexec", std::string("cat >/dev/null\nexec '") + SWEEPKIN_FAKE_PKEXEC + "' \"$@\"\n");
    ReadyPage(kLevelOne, QString::fromStdString(pkexec));
    QTimer::singleShot(50, [] { QCoreApplication::exit(0); });
    Button("adminButton")->click();

    EXPECT_TRUE(tree_.Exists("drive/a.tmp"));
    EXPECT_TRUE(Instructions().starts_with("Sweepkin has finished the clean-up")) << Instructions();
    EXPECT_EQ(Text(PageId::Process, "nextButton"), "&Next");
    // exit() leaves every later event loop of the thread ending at once, until the
    // application's own exec() has run: one that quits at once, for the next tests.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

// No run: pkexec's answers and the runner's refusal leave the page ready as it was,
// with a message that says why.
TEST_F(AdminRunTest, RunThatNeverBeganLeavesThePageReadyWithAMessage) {
    const struct {
        const char* name;
        const char* answer;      // FAKE_PKEXEC_ANSWER
        const char* runnerBody;  // nullptr: the real runner
        std::string message;
    } cases[] = {
        {"dismissed", "dismiss", nullptr, "The administrator's password was not given"},
        {"not authorised", "refuse", nullptr, "You are not allowed to clean as administrator"},
        {"refused", "", "echo 'sweepkin-run: no such drive' >&2\nexit 2\n",
         "sweepkin-run: no such drive"},
        {"broken", "", "echo garbage\nexit 0\n", "The run's report broke off"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tree_.SetEnv("FAKE_PKEXEC_ANSWER", c.answer);
        const QString runner = c.runnerBody == nullptr
                                   ? QString(SWEEPKIN_RUN)
                                   : QString::fromStdString(Script("runner", c.runnerBody));
        ReadyPage(kLevelOne, SWEEPKIN_FAKE_PKEXEC, runner);
        const std::string readyText = Instructions();
        boxes_.shown.clear();
        Button("adminButton")->click();

        ExpectReady(readyText);
        EXPECT_TRUE(tree_.Exists("drive/a.tmp"));
        ASSERT_EQ(boxes_.shown.size(), 1U);
        EXPECT_NE(boxes_.shown[0].text.find(c.message), std::string::npos) << boxes_.shown[0].text;
        EXPECT_EQ(boxes_.shown[0].title, kErrorTitle);
    }
}

// Choices a privileged run cannot take are said, and nothing is started.
TEST_F(AdminRunTest, ChoicesItCannotTakeAreSaidAndNothingStarts) {
    const std::string started = tree_.Path("started");
    const std::string pkexec = Script("recording-pkexec", "touch '" + started + "'\n");
    const char* const cases[] = {
        "[Options]\nTrash=1\nDefault=0\nReport=1\n",  // root's trash
        "[Options]\nTrash=0\nDefault=1\nReport=1\n",  // the user's default locations
        "[Options]\nTrash=0\nDefault=0\nReport=2\n",  // the viewer, as root
    };
    for (const char* settings : cases) {
        SCOPED_TRACE(settings);
        ReadyPage(settings, QString::fromStdString(pkexec));
        const std::string readyText = Instructions();
        boxes_.shown.clear();
        Button("adminButton")->click();

        EXPECT_FALSE(tree_.Exists("started"));
        ExpectReady(readyText);
        ASSERT_EQ(boxes_.shown.size(), 1U);
        const std::string problem =
            PrivilegedRunCommand::Problem(FixedOptions(ValuesOf(WizardCleanOptions(*wizard_))));
        EXPECT_FALSE(problem.empty());
        EXPECT_EQ(boxes_.shown[0].text, problem);
    }
}

}  // namespace
}  // namespace sweepkin
