#include "engine/cleanup.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <string>

#include "engine/progress_bar.h"
#include "engine/summary.h"
#include "tests/engine/cleanup_fixture.h"

namespace sweepkin {
namespace {

TEST_F(Cleanup, LevelsDecideWhatIsUnprotectedAndRemoved) {
    struct Case {
        int level;
        bool readOnlyGoes, writableGoes;
    };
    for (const Case c :
         {Case{0, false, false}, Case{1, true, true}, Case{2, false, true}, Case{3, true, true}}) {
        TempTree own;
        own.File("drive/ro.tmp", 10, 0444);
        own.File("drive/rw.tmp", 10);
        own.File("drive/keep.txt", 10);
        values.drive = own.Path("drive");
        values.aggressiveness = c.level;
        EXPECT_EQ(Run(), RunOutcome::Finished);

        EXPECT_EQ(own.Exists("drive/ro.tmp"), !c.readOnlyGoes) << "level " << c.level;
        EXPECT_EQ(own.Exists("drive/rw.tmp"), !c.writableGoes) << "level " << c.level;
        EXPECT_TRUE(own.Exists("drive/keep.txt"));
        if (!c.readOnlyGoes) {
            EXPECT_EQ(ModeOf(own.Path("drive/ro.tmp")), 0444u);
        }

        const std::string log = own.Read("drive/Sweepkin.log");
        const auto lines = LogLines(log);
        const std::string status = c.level == 0 ? "Error  " : "Deleted";
        EXPECT_EQ(lines.size(), static_cast<std::size_t>(c.readOnlyGoes + c.writableGoes) +
                                    (c.level == 0 ? 2 : 0));
        for (const std::string& line : lines) EXPECT_EQ(line.substr(0, 7), status);
        EXPECT_EQ(state.listing.entries, c.level == 0 ? 2 : 0);
        EXPECT_EQ(state.counts.cleanedFiles, c.readOnlyGoes + c.writableGoes);
        EXPECT_EQ(state.counts.processedFiles, 4);  // the log is an entry of the drive too
    }
}

TEST_F(Cleanup, FolderSelectedByNameGoesOnlyWhenEmpty) {
    tree.Dir("drive/OLD.BAK");
    tree.File("drive/FULL.BAK/x.tmp", 5);
    values.unneeded = true;
    values.aggressiveness = 2;
    Run();
    EXPECT_FALSE(tree.Exists("drive/OLD.BAK"));
    EXPECT_TRUE(tree.Exists("drive/FULL.BAK"));
    EXPECT_FALSE(tree.Exists("drive/FULL.BAK/x.tmp")) << "walked after all";
    const auto lines = LogLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), Entry("Deleted", tree.Path("drive/OLD.BAK"))),
              lines.end());
    EXPECT_EQ(state.counts.cleanedFiles, 2);
    EXPECT_EQ(state.counts.bytesFreed, 5);
}

TEST_F(Cleanup, OwnLogIsNeitherListedNorRemoved) {
    values.unneeded = true;
    values.temporary = false;
    for (int level : {0, 1, 2, 3}) {
        values.aggressiveness = level;
        Run();
        ASSERT_TRUE(tree.Exists("drive/Sweepkin.log")) << level;
        EXPECT_TRUE(LogLines().empty()) << level;
        EXPECT_EQ(state.listing.entries, 0) << level;
    }
}

TEST_F(Cleanup, LinksAreRemovedNeverFollowedAndSpecialFilesStay) {
    tree.File("outside/file.tmp", 5);
    tree.File("outside/dir/inner.tmp", 5);
    tree.Link("drive/link.tmp", tree.Path("outside/file.tmp"));
    tree.Link("drive/dirlink.tmp", tree.Path("outside/dir"));
    tree.Link("drive/plain-link", tree.Path("outside/dir"));
    tree.Fifo("drive/pipe.tmp");
    values.aggressiveness = 3;
    Run();
    EXPECT_FALSE(tree.Exists("drive/link.tmp"));
    EXPECT_FALSE(tree.Exists("drive/dirlink.tmp"));
    EXPECT_TRUE(tree.Exists("drive/plain-link"));
    EXPECT_TRUE(tree.Exists("drive/pipe.tmp"));
    EXPECT_TRUE(tree.Exists("outside/file.tmp"));
    EXPECT_TRUE(tree.Exists("outside/dir/inner.tmp"));
    EXPECT_EQ(state.counts.cleanedFiles, 2);
    EXPECT_EQ(state.counts.processedFiles, 5);
}

TEST_F(Cleanup, NameWithLineFeedIsRemovedAndLoggedOnOneLine) {
    tree.File("drive/a\nb.tmp", 5);
    values.aggressiveness = 2;
    Run();
    EXPECT_FALSE(tree.Exists("drive/a\nb.tmp"));
    EXPECT_EQ(LogLines(), std::vector<std::string>{Entry("Deleted", tree.Path("drive/a\\nb.tmp"))});
}

TEST_F(Cleanup, CountsSizesInBytesAndKBytes) {
    tree.File("drive/a.tmp", 1023);
    tree.File("drive/b.tmp", 2048);
    tree.File("drive/c.txt", 4096);
    values.aggressiveness = 1;
    Run();
    EXPECT_EQ(state.counts.bytesFreed, 3071);
    EXPECT_EQ(state.counts.kBytesProcessed, 0 + 2 + 4);
    EXPECT_NE(display.instructions.find("  KBytes Freed: 2\n"), std::string::npos);
    const auto lines = LogLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), Entry("Deleted", tree.Path("drive/a.tmp"))),
              lines.end());
    EXPECT_NE(
        std::find(lines.begin(), lines.end(), Entry("Deleted", tree.Path("drive/b.tmp"), "2   ")),
        lines.end());
}

TEST_F(Cleanup, DefaultLocationsAreEmptiedFirstWithoutSelection) {
    const std::string uid = std::to_string(::getuid());
    tree.File("drive/.Trash-" + uid + "/files/a.txt", 5);
    tree.File("drive/.Trash/" + uid + "/b.txt", 5);
    tree.SetEnv("XDG_DATA_HOME", tree.Path("drive/data"));
    tree.File("drive/data/Trash/files/c.txt", 5);
    tree.File("temp/t1.txt", 5);
    tree.File("temp/sub/t2.txt", 5);
    tree.Dir("temp/empty-sub");
    tree.File("drive/kept.txt", 5);
    values.cleanDefault = true;
    values.aggressiveness = 2;
    Run();

    for (const std::string& gone :
         {"drive/.Trash-" + uid + "/files/a.txt", "drive/.Trash/" + uid + "/b.txt",
          std::string("drive/data/Trash/files/c.txt"), std::string("temp/t1.txt"),
          std::string("temp/sub/t2.txt"), std::string("temp/empty-sub")})
        EXPECT_FALSE(tree.Exists(gone)) << gone;
    EXPECT_TRUE(tree.Exists("temp/sub")) << "a folder that held entries stays, emptied";
    EXPECT_TRUE(tree.Exists("temp"));
    EXPECT_TRUE(tree.Exists("drive/kept.txt"));
    EXPECT_EQ(display.steps, 1);
    // Files are logged, folders are not; the main pass adds nothing here.
    EXPECT_EQ(LogLines().size(), 5u);
    EXPECT_EQ(state.counts.cleanedFiles, 5);

    // TMP naming the same folder walks it again, and the second walk finds the
    // emptied folder empty.
    tree.SetEnv("TMP", tree.Path("temp"));
    tree.File("temp/sub/t3.txt", 5);
    Run();
    EXPECT_FALSE(tree.Exists("temp/sub"));
    EXPECT_EQ(state.counts.cleanedFiles, 1);
}

TEST_F(Cleanup, DefaultLocationsSkippedWhenOffAndEmptyVariablesIgnored) {
    tree.File("temp/t1.txt", 5);
    values.aggressiveness = 2;
    Run();
    EXPECT_TRUE(tree.Exists("temp/t1.txt"));
    EXPECT_EQ(display.steps, 0);

    tree.SetEnv("TEMP", "");
    tree.SetEnv("TMP", "");
    values.cleanDefault = true;
    Run();
    EXPECT_TRUE(tree.Exists("temp/t1.txt"));
    EXPECT_EQ(display.steps, 1);
}

TEST_F(Cleanup, CancelFinishesTheEntryAtHandThenStops) {
    for (int i = 0; i < 5; ++i) tree.File("drive/f" + std::to_string(i) + ".tmp", 2048);
    fs.realSpace = false;
    fs.usedKBytes = 100;  // every 2 KB entry moves the percentage, so every entry pumps
    values.aggressiveness = 2;
    for (ReportMode report : {ReportMode::Disabled, ReportMode::View}) {
        values.report = report;
        display = RecordingDisplay{};
        display.onPump = [this] { cancel.Request(); };
        EXPECT_EQ(Run(), RunOutcome::Cancelled);
        // The first entry to move the percentage pumps, gets the cancel, and still goes.
        EXPECT_EQ(state.counts.cleanedFiles, 1);
        EXPECT_EQ(LogLines(tree.Read("drive/Sweepkin.log")).size(),
                  report == ReportMode::View ? 1u : 0u);
        EXPECT_EQ(display.position, 2) << "the bar stays where the run stopped";
        const auto box = std::find_if(display.events.begin(), display.events.end(),
                                      [](const std::string& e) { return e.starts_with("cancel"); });
        ASSERT_NE(box, display.events.end());
        EXPECT_EQ(*box, "cancel box Clean-up cancelled at the user request\n");
        EXPECT_LT(box - display.events.begin(),
                  std::find(display.events.begin(), display.events.end(), "summary") -
                      display.events.begin());
        EXPECT_NE(display.instructions.find(
                      "  Processed Files: " + std::to_string(state.counts.processedFiles) + "\n"),
                  std::string::npos);
        EXPECT_LE(state.counts.processedFiles, 2) << "the log itself may come first";
        EXPECT_EQ(tree.Exists("drive/Sweepkin.log"), report == ReportMode::View);
    }
}

TEST_F(Cleanup, ReportModeDecidesWhatBecomesOfTheLog) {
    for (ReportMode report : {ReportMode::Disabled, ReportMode::Create, ReportMode::View}) {
        values.report = report;
        display = RecordingDisplay{};
        Run();
        EXPECT_EQ(tree.Exists("drive/Sweepkin.log"), report != ReportMode::Disabled);
        const bool viewed =
            std::find(display.events.begin(), display.events.end(),
                      "view " + tree.Path("drive/Sweepkin.log")) != display.events.end();
        EXPECT_EQ(viewed, report == ReportMode::View);
        EXPECT_EQ(display.events.front(), "busy");
    }
}

TEST_F(Cleanup, RefusesNoDriveOrOneThatIsNoFolderBeforeTouchingAnything) {
    tree.File("plain-file");
    for (const std::string& drive :
         {std::string(), tree.Path("plain-file"), tree.Path("nowhere")}) {
        values.drive = drive;
        EXPECT_EQ(Run(), RunOutcome::NoDrive) << drive;
        EXPECT_TRUE(display.events.empty());
    }
}

TEST_F(Cleanup, EveryRunStartsFromZero) {
    tree.File("drive/a.tmp", 5);
    values.aggressiveness = 0;
    Run();
    Run();
    EXPECT_EQ(state.listing.entries, 1);
    EXPECT_EQ(state.counts.processedFiles, 2);
}

TEST_F(Cleanup, UsedSpaceBelowOneHundredKBytesFallsBackToTwoMillion) {
    fs.realSpace = false;
    for (auto [used, expected] : {std::pair<std::optional<std::int64_t>, std::int64_t>{99, 2000000},
                                  {100, 100},
                                  {-5, 2000000},
                                  {std::nullopt, 2000000}}) {
        fs.usedKBytes = used;
        Run();
        EXPECT_EQ(state.counts.usedKBytes, expected);
    }
}

TEST_F(Cleanup, ProgressFollowsThePercentageBeyondOneHundred) {
    for (int i = 0; i < 60; ++i) tree.File("drive/f" + std::to_string(i), 2048);
    fs.realSpace = false;
    fs.usedKBytes = 100;
    Run();
    EXPECT_GE(display.pumps, 60) << "each entry moved the percentage";
    EXPECT_EQ(display.percents.back(), 120);
    EXPECT_EQ(std::count(display.events.begin(), display.events.end(), "maximum 200"), 1);
    EXPECT_EQ(display.position, display.maximum) << "a finished run fills the bar";
}

TEST(ProgressBarTest, OutgrownBarDoublesAndLooksAsFullAsItIs) {
    ProgressBar bar(7, 100);
    EXPECT_FALSE(bar.MoveTo(100));
    EXPECT_TRUE(bar.MoveTo(150));
    EXPECT_EQ(bar.Maximum(), 200);
    EXPECT_EQ(bar.Percent(), 75);
    bar.Step();
    EXPECT_EQ(bar.Position(), 151);
    bar.Fill();
    EXPECT_EQ(bar.Position(), 200);
    ProgressBar top(INT_MAX, INT_MAX);
    top.Step();
    EXPECT_EQ(top.Position(), INT_MAX);
    EXPECT_FALSE(top.MoveTo(INT_MAX));
    EXPECT_TRUE(ProgressBar(0, INT_MAX / 2 + 1).MoveTo(INT_MAX));
}

// The run's positions grow with the drive (a petabyte sparse file reaches INT_MAX);
// no figure may wrap.
TEST(ProgressBarTest, PercentNeverWrapsForHugePositions) {
    const struct {
        int position, maximum, percent;
    } cases[] = {
        {0, 100, 0},
        {50, 100, 50},
        {100, 100, 100},
        {250, 100, 100},
        {-5, 100, 0},
        {30'000'000, 60'000'000, 50},
        {INT_MAX / 2, INT_MAX, 49},
        {INT_MAX, INT_MAX, 100},
        {INT_MAX, 1'000, 100},
        {INT_MIN, INT_MAX, 0},
        {10, 0, 0},
        {10, -3, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProgressBar(c.position, c.maximum).Percent(), c.percent)
            << c.position << " of " << c.maximum;
}

TEST_F(Cleanup, LogGoesToTheStateFolderWhenTheRootRefusesIt) {
    fs.failTextFiles = 1;
    Run();
    const std::string fallback = tree.Path("state/sweepkin/Sweepkin.log");
    EXPECT_EQ(state.log.path, fallback);
    EXPECT_FALSE(tree.Exists("drive/Sweepkin.log"));
    EXPECT_EQ(tree.Read("state/sweepkin/Sweepkin.log").substr(0, 8), "Sweepkin");
    EXPECT_NE(display.instructions.find("it is at " + fallback), std::string::npos);

    fs.failTextFiles = 2;
    EXPECT_EQ(Run(), RunOutcome::Finished);
    EXPECT_TRUE(state.log.path.empty());
    EXPECT_NE(display.instructions.find("No report log could be created"), std::string::npos);
}

TEST_F(Cleanup, ReadOnlyDriveKeepsItsLogInTheStateFolder) {
    tree.File("drive/a.tmp", 5);
    if (::mount(tree.Path("drive").c_str(), tree.Path("drive").c_str(), nullptr, MS_BIND,
                nullptr) != 0 ||
        ::mount(nullptr, tree.Path("drive").c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
                nullptr) != 0) {
        ::umount2(tree.Path("drive").c_str(), MNT_DETACH);
        GTEST_SKIP() << "mounting is not permitted here";
    }
    values.aggressiveness = 0;
    Run();
    ::umount2(tree.Path("drive").c_str(), MNT_DETACH);
    EXPECT_EQ(state.log.path, tree.Path("state/sweepkin/Sweepkin.log"));
    EXPECT_EQ(state.listing.entries, 1);
}

TEST_F(Cleanup, WalkCutShortIsReportedAsIncomplete) {
    for (int i = 0; i <= kMaxPendingDirs; ++i) tree.Dir("drive/d" + std::to_string(i));
    EXPECT_EQ(Run(), RunOutcome::Incomplete);
    EXPECT_NE(display.instructions.find("Elapsed Time: 0 secs\n\nThe walk was incomplete: more "
                                        "than 4000 folders"),
              std::string::npos);
}

TEST(Summary, ElapsedTimes) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0 secs"},         {59, "59 secs"},        {60, "60 secs"},
        {61, "1 mins 1 secs"}, {125, "2 mins 5 secs"}, {3600, "60 mins 0 secs"}};
    for (auto [seconds, text] : cases) EXPECT_EQ(FormatElapsed(seconds), text);
}

// The listing's size in KBytes, as the summary counts, then from its bytes in the
// units people read.
TEST(Summary, ListingNoteGivesKBytesThenHumanSize) {
    const struct {
        std::int64_t entries, bytes, readOnly;
        const char* note;
    } cases[] = {
        {1, 0, 0,
         "The listing holds 1 entry, 0 KBytes (0 bytes) in all; 0 of them are read-only (a level "
         "2 run keeps those)."},
        {3, 1000, 1,
         "The listing holds 3 entries, 0 KBytes (1000 bytes) in all; 1 of them is read-only (a "
         "level 2 run keeps those)."},
        {2, 420000, 2,
         "The listing holds 2 entries, 410 KBytes (410 KiB) in all; 2 of them are read-only (a "
         "level 2 run keeps those)."},
        {212, 1843LL << 10, 3,
         "The listing holds 212 entries, 1843 KBytes (1.8 MiB) in all; 3 of them are read-only "
         "(a level 2 run keeps those)."},
        {5, 264212084LL << 10, 0,
         "The listing holds 5 entries, 264212084 KBytes (252 GiB) in all; 0 of them are "
         "read-only (a level 2 run keeps those)."},
    };
    for (const auto& c : cases) {
        RunReport report;
        report.kind = RunKind::Listing;
        report.listing = {.entries = c.entries, .bytes = c.bytes, .readOnly = c.readOnly};
        report.log.mode = ReportMode::Disabled;  // no note on the log
        EXPECT_EQ(FormatRunNotes(report), std::string("\n\n") + c.note) << c.bytes;
    }
}

TEST(Summary, PiecesInOrder) {
    RunReport state;
    state.drive = "/home";
    state.counts.processedFiles = 3000000000LL;
    state.counts.kBytesProcessed = 12;
    state.counts.cleanedFiles = 3;
    state.counts.bytesFreed = 2047;
    state.listing.entries = 0;
    state.counts.elapsedMilliseconds = 59999;  // 59.999 seconds count as 59
    EXPECT_EQ(FormatSummary(state),
              "Sweepkin has finished the clean-up\n\n"
              "Report on drive /home\n" +
                  std::string(68, '-') +
                  "\n"
                  "  Processed Files: 3000000000\n"
                  "  KBytes Processed: 12\n"
                  "  Cleaned Files: 3\n"
                  "  KBytes Freed: 1\n"
                  "  Errors Found: 0\n"
                  "  Elapsed Time: 59 secs");
}

}  // namespace
}  // namespace sweepkin
