// What a run must never do, whatever the drive holds or the environment says: change
// or remove anything outside what the user chose, keep going after Cancel, or lose
// track of what it could not do.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "engine/summary.h"
#include "tests/engine/cleanup_fixture.h"
#include "tests/support/fake_system.h"

namespace sweepkin {
namespace {

constexpr uid_t kStranger = 12345;

bool IsRoot() {
    return ::geteuid() == 0;
}

// A file system that fails chosen calls for chosen names with a chosen cause.
class FailingFileSystem final : public testing::ForwardingFileSystem {
  public:
    std::set<std::string> unstattable, unopenable, unremovable, huge;
    std::error_code cause = std::make_error_code(std::errc::permission_denied);
    std::chrono::milliseconds removalDelay{0};

    std::error_code OpenBeneath(DirHandle r, const char* p, DirHandle& d) override {
        std::string path(p);
        if (!path.empty() && path.back() == '/') path.pop_back();
        if (unopenable.count(path) != 0) return cause;
        return fs_.OpenBeneath(r, p, d);
    }
    std::error_code Stat(DirHandle d, const char* n, EntryStat& s) override {
        if (unstattable.count(n) != 0) return cause;
        const std::error_code error = fs_.Stat(d, n, s);
        if (!error && huge.count(n) != 0) s.size = std::numeric_limits<std::int64_t>::max();
        return error;
    }
    std::error_code RemoveFile(DirHandle d, const char* n, const EntryStat& e,
                               IfReadOnly r) override {
        std::this_thread::sleep_for(removalDelay);
        if (unremovable.count(n) != 0) return cause;
        return fs_.RemoveFile(d, n, e, r);
    }
};

// Each test runs with the walk reading ahead on a second thread and with the walk alone.
class RunSafety : public Cleanup, public ::testing::WithParamInterface<ReadAhead> {
  protected:
    RunSafety() { fs.SetReadAhead(GetParam()); }
    RunOutcome RunOn(testing::ForwardingFileSystem& files) {
        files.SetReadAhead(GetParam());
        return RunCleanup(FixedOptions(values), display, cancel, state, files);
    }
    bool NoteSays(const std::string& text) const {
        return display.instructions.find(text) != std::string::npos;
    }
};

INSTANTIATE_TEST_SUITE_P(BothWays, RunSafety, ::testing::Values(ReadAhead::Allowed, ReadAhead::Off),
                         [](const ::testing::TestParamInfo<ReadAhead>& info) {
                             return info.param == ReadAhead::Allowed ? "ReadingAhead"
                                                                     : "WalkingAlone";
                         });

TEST_P(RunSafety, HomeTrashThatIsALinkOrBelongsToAnotherUserIsLeftAlone) {
    tree.SetEnv("XDG_DATA_HOME", tree.Path("drive/data"));
    tree.File("drive/documents/thesis.txt", 5);
    tree.Dir("drive/data");
    values.cleanDefault = true;
    values.aggressiveness = 3;

    // The trash itself a link, then a link on the way to it.
    tree.Link("drive/data/Trash", tree.Path("drive/documents"));
    Run();
    EXPECT_TRUE(tree.Exists("drive/documents/thesis.txt"));
    EXPECT_EQ(state.failures.notEntered, 1);
    EXPECT_TRUE(NoteSays("not entered: " + tree.Path("drive/data/Trash/")));

    ::unlink(tree.Path("drive/data/Trash").c_str());
    tree.File("drive/real/Trash/files/old.txt", 5);
    tree.Link("drive/linked", tree.Path("drive/real"));
    tree.SetEnv("XDG_DATA_HOME", tree.Path("drive/linked"));
    Run();
    EXPECT_FALSE(tree.Exists("drive/real/Trash/files/old.txt"))
        << "a data folder the user set is taken with its links resolved";

    if (!IsRoot()) GTEST_SKIP() << "handing a folder to another user needs root";
    tree.SetEnv("XDG_DATA_HOME", tree.Path("drive/data"));
    tree.File("drive/data/Trash/files/theirs.txt", 5);
    ASSERT_EQ(::chown(tree.Path("drive/data/Trash").c_str(), kStranger, kStranger), 0);
    Run();
    EXPECT_TRUE(tree.Exists("drive/data/Trash/files/theirs.txt"));
    EXPECT_TRUE(NoteSays("(belongs to another user)"));
}

// The home trash is found by the data folder's own path, also where the drive lies
// between the home folder and the data folder.
TEST_P(RunSafety, HomeTrashInADataFolderOnADriveInsideTheHomeIsEmptied) {
    tree.SetEnv("HOME", tree.Root());
    tree.SetEnv("XDG_DATA_HOME", tree.Path("drive/home/.local/share"));
    tree.File("drive/home/.local/share/Trash/files/old.txt", 5);
    tree.File("drive/documents/thesis.txt", 5);
    values.cleanDefault = true;
    values.aggressiveness = 2;
    Run();
    EXPECT_FALSE(tree.Exists("drive/home/.local/share/Trash/files/old.txt"));
    EXPECT_TRUE(tree.Exists("drive/documents/thesis.txt"));
    EXPECT_FALSE(state.failures.Any());
}

TEST_P(RunSafety, HomeTrashOffTheDriveIsNotEmptied) {
    tree.File("data/Trash/files/c.txt", 5);  // beside the drive, on the same file system
    values.cleanDefault = true;
    values.aggressiveness = 2;
    Run();
    EXPECT_TRUE(tree.Exists("data/Trash/files/c.txt"));
    EXPECT_FALSE(state.failures.Any());
}

TEST_P(RunSafety, TemporaryFolderSettingsThatNameNoTemporaryFolderAreSkipped) {
    values.cleanDefault = true;
    // A relative value is skipped silently, like an empty one.
    tree.File("cwd/rel/precious.txt", 5);
    char previous[PATH_MAX];
    ASSERT_NE(::getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(::chdir(tree.Path("cwd").c_str()), 0);
    tree.SetEnv("TEMP", "rel");
    values.aggressiveness = 2;
    Run();
    ASSERT_EQ(::chdir(previous), 0);
    EXPECT_TRUE(tree.Exists("cwd/rel/precious.txt"));
    EXPECT_FALSE(NoteSays("was not emptied"));

    // The drive's root and the home folder, at a removing level in the test's tree.
    tree.File("drive/mine.txt", 5);
    tree.File("home/mine.txt", 5);
    tree.SetEnv("TEMP", tree.Path("drive"));
    tree.SetEnv("TMP", tree.Path("home") + "/");
    Run();
    EXPECT_TRUE(tree.Exists("drive/mine.txt"));
    EXPECT_TRUE(tree.Exists("home/mine.txt"));
    EXPECT_TRUE(NoteSays("TEMP=" + tree.Path("drive") + " was not emptied: it names the root "));
    EXPECT_TRUE(NoteSays("TMP=" + tree.Path("home") + "/ was not emptied: it names your home"));

    // "/" only ever in a listing run: nothing of it may be listed.
    tree.SetEnv("TEMP", "/");
    tree.UnsetEnv("TMP");
    values.aggressiveness = 0;
    Run();
    EXPECT_TRUE(NoteSays("TEMP=/ was not emptied: it names /."));
    EXPECT_EQ(state.listing.entries, 0) << "nothing of / was listed";
}

TEST_P(RunSafety, ReadOnlyFileWithASecondNameKeepsItsMode) {
    tree.File("outside/precious.txt", 5, 0444);
    tree.File("drive/inside.txt", 5, 0444);
    ASSERT_EQ(::link(tree.Path("outside/precious.txt").c_str(), tree.Path("drive/a.tmp").c_str()),
              0);
    ASSERT_EQ(::link(tree.Path("drive/inside.txt").c_str(), tree.Path("drive/b.tmp").c_str()), 0);
    for (int level : {1, 3}) {
        values.aggressiveness = level;
        Run();
        EXPECT_FALSE(tree.Exists("drive/a.tmp")) << level;
        EXPECT_FALSE(tree.Exists("drive/b.tmp")) << level;
        EXPECT_EQ(ModeOf(tree.Path("outside/precious.txt")), 0444u) << level;
        EXPECT_EQ(ModeOf(tree.Path("drive/inside.txt")), 0444u) << level;
        EXPECT_EQ(state.counts.cleanedFiles, 2);
        ASSERT_EQ(
            ::link(tree.Path("outside/precious.txt").c_str(), tree.Path("drive/a.tmp").c_str()), 0);
        ASSERT_EQ(::link(tree.Path("drive/inside.txt").c_str(), tree.Path("drive/b.tmp").c_str()),
                  0);
    }
}

TEST_P(RunSafety, FailedRemovalPutsTheModeBackAndIsCounted) {
    tree.File("drive/stuck.tmp", 5, 0444);
    FailingFileSystem failing;
    failing.unremovable = {"stuck.tmp"};
    failing.cause = std::make_error_code(std::errc::device_or_resource_busy);
    values.aggressiveness = 1;
    EXPECT_EQ(RunOn(failing), RunOutcome::Finished);
    EXPECT_TRUE(tree.Exists("drive/stuck.tmp"));
    EXPECT_EQ(ModeOf(tree.Path("drive/stuck.tmp")), 0444u);
    EXPECT_EQ(state.failures.notRemoved, 1);
    EXPECT_EQ(state.listing.entries, 0) << "the summary's own figure keeps its meaning";
}

TEST_P(RunSafety, PlantedLogIsNeverWrittenAndNewLogIsPrivate) {
    tree.File("outside/precious.txt", 5, 0444);
    const std::string before = tree.Read("outside/precious.txt");
    ASSERT_EQ(
        ::link(tree.Path("outside/precious.txt").c_str(), tree.Path("drive/Sweepkin.log").c_str()),
        0);
    values.aggressiveness = 3;
    values.unneeded = true;
    Run();
    EXPECT_EQ(state.log.path, tree.Path("state/sweepkin/Sweepkin.log"));
    EXPECT_EQ(tree.Read("outside/precious.txt"), before);
    EXPECT_EQ(ModeOf(tree.Path("outside/precious.txt")), 0444u);
    EXPECT_EQ(ModeOf(tree.Path("state/sweepkin/Sweepkin.log")), 0600u);
    ::unlink(tree.Path("drive/Sweepkin.log").c_str());

    // An old log readable by all becomes the owner's alone.
    tree.File("drive/Sweepkin.log", 5, 0644);
    Run();
    EXPECT_EQ(state.log.path, tree.Path("drive/Sweepkin.log"));
    EXPECT_EQ(ModeOf(tree.Path("drive/Sweepkin.log")), 0600u);

    if (!IsRoot()) GTEST_SKIP() << "handing a file to another user needs root";
    ASSERT_EQ(::chown(tree.Path("drive/Sweepkin.log").c_str(), kStranger, kStranger), 0);
    values.unneeded = false;  // a stranger's log is junk like any other ".log" file
    const std::string theirs = tree.Read("drive/Sweepkin.log");
    Run();
    EXPECT_EQ(state.log.path, tree.Path("state/sweepkin/Sweepkin.log"));
    EXPECT_EQ(tree.Read("drive/Sweepkin.log"), theirs);
}

TEST_P(RunSafety, CancelStopsTheDefaultLocationsAndSkipsTheMainPass) {
    for (int i = 0; i < 400; ++i) tree.File("temp/t" + std::to_string(i), 1);
    tree.File("drive/a.tmp", 1);
    FailingFileSystem slow;
    slow.removalDelay = std::chrono::milliseconds(1);
    values.cleanDefault = true;
    values.aggressiveness = 2;
    display.onPump = [this] { cancel.Request(); };
    EXPECT_EQ(RunOn(slow), RunOutcome::Cancelled);
    EXPECT_GE(display.pumps, 1);
    EXPECT_GT(state.counts.cleanedFiles, 0);
    EXPECT_LT(state.counts.cleanedFiles, 400) << "the pass stopped at the first pump";
    EXPECT_TRUE(tree.Exists("drive/a.tmp")) << "the main pass never started";
    EXPECT_EQ(state.counts.processedFiles, 0);
}

TEST_P(RunSafety, LogHoldsEveryLineWrittenBeforeEachPump) {
    for (int i = 0; i < 5; ++i) tree.File("drive/f" + std::to_string(i) + ".tmp", 2048);
    fs.realSpace = false;
    fs.usedKBytes = 100;  // every entry pumps
    values.aggressiveness = 0;
    std::size_t linesSeen = 0;
    display.onPump = [&] {
        const std::string log = tree.Read("drive/Sweepkin.log");
        EXPECT_EQ(log.back(), '\n') << "never a line cut in two";
        const std::size_t lines = LogLines(log).size();
        EXPECT_GE(lines, linesSeen);
        linesSeen = lines;
    };
    Run();
    EXPECT_GE(linesSeen, 4u) << "the lines before the last pump were on disk";
}

TEST_P(RunSafety, HugeSizesSaturateInsteadOfWrapping) {
    tree.File("drive/a.tmp", 1);
    tree.File("drive/b.tmp", 1);
    FailingFileSystem sizes;
    sizes.huge = {"a.tmp", "b.tmp"};
    values.aggressiveness = 2;
    EXPECT_EQ(RunOn(sizes), RunOutcome::Finished);
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    EXPECT_EQ(state.counts.bytesFreed, kMax);
    EXPECT_EQ(state.counts.kBytesProcessed, kMax >> 10) << "the same ceiling as the byte counts";
    EXPECT_TRUE(NoteSays("  KBytes Freed: " + std::to_string(kMax >> 10) + "\n"));
    EXPECT_EQ(display.position, display.maximum);

    // A listing of the same files adds up to what the summary processed.
    values.aggressiveness = 0;
    tree.File("drive/a.tmp", 1);
    tree.File("drive/b.tmp", 1);
    EXPECT_EQ(RunOn(sizes), RunOutcome::Finished);
    EXPECT_TRUE(NoteSays("  KBytes Processed: " + std::to_string(kMax >> 10) + "\n"));
    EXPECT_TRUE(NoteSays("The listing holds 2 entries, " + std::to_string(kMax >> 10) +
                         " KBytes (8.0 EiB) in all"));
}

TEST(Summary, FreedSpaceAsMeasuredIsNeverBelowItsNoise) {
    const struct {
        std::int64_t before, after, noise;
        const char* says;
    } cases[] = {
        {100, 104, 8, "about 0"},  // the log grew more than anything went
        {100, 95, 8, "about 0"},   // less than the log's own blocks
        {100, 100, 0, "about 0"},      {1000, 900, 8, "100 (100 KiB)"},
        {1000, 999, 0, "1 (1.0 KiB)"}, {3000000, 1000000, 8, "2000000 (1.9 GiB)"},
    };
    for (const auto& c : cases) {
        RunReport report;
        report.measured.usedKBytesBefore = c.before;
        report.measured.usedKBytesAfter = c.after;
        report.measured.noiseKBytes = c.noise;
        report.log.mode = ReportMode::Disabled;  // no note on the log
        EXPECT_EQ(FormatRunNotes(report),
                  std::string("\n\nKBytes freed as measured on the drive: ") + c.says +
                      ". The drive counts blocks: sparse files, hard links, files still open, "
                      "reserved blocks and other programs' writes make this differ from KBytes "
                      "Freed.")
            << c.before << " " << c.after;
    }
}

TEST_P(RunSafety, WhatCouldNotBeHandledIsCountedAndNamed) {
    tree.File("drive/unseen.tmp", 1);
    tree.File("drive/locked/inner.tmp", 1);
    tree.File("drive/stuck.tmp", 1);
    tree.File("drive/gone.tmp", 1);
    FailingFileSystem failing;
    failing.unstattable = {"unseen.tmp"};
    failing.unopenable = {"locked"};
    failing.unremovable = {"stuck.tmp"};
    values.aggressiveness = 2;
    EXPECT_EQ(RunOn(failing), RunOutcome::Finished);
    EXPECT_TRUE(tree.Exists("drive/locked/inner.tmp"));
    EXPECT_EQ(state.failures.unexamined, 1);
    EXPECT_EQ(state.failures.notEntered, 1);
    EXPECT_EQ(state.failures.notRemoved, 1);
    EXPECT_TRUE(
        NoteSays("Not everything could be handled: 1 entry could not be examined, 1 folder was "
                 "not entered and 1 removal failed. The first of them:"));
    for (const std::string& line :
         {"  not examined: " + tree.Path("drive/unseen.tmp") + " (Permission denied)",
          "  not entered: " + tree.Path("drive/locked/") + " (Permission denied)",
          "  not removed: " + tree.Path("drive/stuck.tmp") + " (Permission denied)"})
        EXPECT_TRUE(NoteSays(line)) << line;
    EXPECT_FALSE(tree.Exists("drive/gone.tmp"));
}

TEST_P(RunSafety, FilesHeldOpenStayAndAreSaidToBeInUse) {
    tree.File("drive/open.tmp", 5);
    const int held = ::open(tree.Path("drive/open.tmp").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    struct Case {
        int level;
        bool toTrash;
    };
    for (const Case c : {Case{0, false}, Case{1, false}, Case{3, false}, Case{1, true}}) {
        tree.File("drive/closed.tmp", 5);
        values.aggressiveness = c.level;
        values.toTrash = c.toTrash;
        EXPECT_EQ(Run(), RunOutcome::Finished);
        EXPECT_TRUE(tree.Exists("drive/open.tmp")) << c.level;
        if (c.level == 0) {
            EXPECT_EQ(state.listing.entries, 2);
            EXPECT_EQ(state.listing.inUse, 1);
            EXPECT_TRUE(
                NoteSays("1 listed entry is in use (held open by a running program): "
                         "a removing run leaves those."));
        } else {
            EXPECT_FALSE(tree.Exists("drive/closed.tmp")) << c.level;
            EXPECT_EQ(state.counts.cleanedFiles, 1);
            EXPECT_EQ(state.failures.notRemoved, 1);
            EXPECT_TRUE(NoteSays("  not removed: " + tree.Path("drive/open.tmp") + " (in use)"));
        }
    }
    ::close(held);
    values.toTrash = false;
    Run();
    EXPECT_FALSE(tree.Exists("drive/open.tmp")) << "closed, it goes";
}

// Sees the modes of chosen entries before every call a run makes: what a kill at that
// moment would leave of them.
class ModeWatcher final : public testing::ForwardingFileSystem {
  public:
    std::vector<std::string> watched;
    std::set<mode_t> seen;
    std::mutex lock;

  protected:
    void Before(testing::FsCall) override {
        const std::lock_guard<std::mutex> hold(lock);
        for (const std::string& path : watched)
            if (struct stat st{}; ::lstat(path.c_str(), &st) == 0) seen.insert(st.st_mode & 07777);
    }
};

TEST_P(RunSafety, AReadOnlyEntryIsRemovedAsItIsNeverMadeWritableFirst) {
    for (int level : {1, 2, 3}) {
        tree.File("drive/ro.tmp", 3, 0444);
        tree.Dir("drive/rofolder.tmp");
        ASSERT_EQ(::chmod(tree.Path("drive/rofolder.tmp").c_str(), 0555), 0);
        ModeWatcher watcher;
        watcher.watched = {tree.Path("drive/ro.tmp"), tree.Path("drive/rofolder.tmp")};
        values.aggressiveness = level;
        cancel.Reset();
        EXPECT_EQ(RunOn(watcher), RunOutcome::Finished) << level;
        EXPECT_EQ(watcher.seen, (std::set<mode_t>{0444, 0555})) << level;
        // Level 2 keeps a read-only file as it is.
        EXPECT_EQ(tree.Exists("drive/ro.tmp"), level == 2) << level;
        EXPECT_FALSE(tree.Exists("drive/rofolder.tmp")) << level;
        EXPECT_EQ(state.counts.cleanedFiles, level == 2 ? 1 : 2) << level;
        EXPECT_FALSE(state.failures.Any()) << level;
        ::unlink(tree.Path("drive/ro.tmp").c_str());
    }
}

// A trashed folder is gone over in passes, and TEMP and TMP often name one folder
// that the main pass walks too: an entry that fails, or is listed, is said once.
TEST_P(RunSafety, AnEntryIsListedAndCountedOncePerRun) {
    const std::string files = "drive/.Trash-" + std::to_string(::getuid()) + "/files/";
    values.cleanDefault = true;
    values.temporary = values.unneeded = true;
    tree.SetEnv("TEMP", tree.Path("drive/temp"));
    tree.SetEnv("TMP", tree.Path("drive/temp"));
    for (int level : {0, 1, 3}) {
        tree.File(files + "old/deep/stuck.txt", 3);
        tree.File("drive/temp/held.tmp", 0);
        const int held = ::open(tree.Path("drive/temp/held.tmp").c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(held, 0);
        FailingFileSystem failing;
        failing.unremovable = {"stuck.txt"};
        values.aggressiveness = level;
        display = RecordingDisplay{};
        cancel.Reset();
        EXPECT_EQ(RunOn(failing), RunOutcome::Finished) << level;
        ::close(held);
        if (level == 0) {
            EXPECT_EQ(state.listing.entries, 4) << "old, deep, stuck.txt, held.tmp";
            EXPECT_EQ(state.listing.inUse, 1);
            continue;
        }
        EXPECT_EQ(state.failures.notRemoved, 2) << level;
        for (const std::string& path :
             {tree.Path(files + "old/deep/stuck.txt"), tree.Path("drive/temp/held.tmp")}) {
            EXPECT_EQ(std::count_if(
                          display.failures.begin(), display.failures.end(),
                          [&](const std::string& line) { return line.starts_with(path + ": "); }),
                      1)
                << level << ": " << path;
        }
    }
}

// Cancels the run at a chosen moment of its start, and counts what it does after.
class CancellingFileSystem final : public testing::ForwardingFileSystem {
  public:
    enum class When { Before, ReadingProcesses, ReadingRecords };
    CancellingFileSystem(CancelToken& cancel, When when, std::string root)
        : cancel_(cancel), when_(when), root_(std::move(root)) {}

    std::atomic<int> listings{0}, readsAfter{0};

    std::string RunningSystemRoot() override { return root_; }
    std::vector<FileId> FilesInUse(const std::function<bool()>& c) override {
        if (when_ == When::ReadingProcesses) cancel_.Request();
        return fs_.FilesInUse(c);
    }
    std::error_code ListNames(DirHandle d, const char* r, std::string& n) override {
        if (when_ == When::ReadingRecords) cancel_.Request();
        return fs_.ListNames(d, r, n);
    }
    std::error_code ReadFile(DirHandle d, const char* r, std::size_t l, std::string& c) override {
        if (cancel_.Requested()) readsAfter += 1;
        return fs_.ReadFile(d, r, l, c);
    }

  protected:
    void Before(testing::FsCall call) override {
        if (call == testing::FsCall::NextName) listings += 1;
    }

  private:
    CancelToken& cancel_;
    When when_;
    std::string root_;
};

// Reading the system's records and /proc takes a while before the walk: a Cancel then
// ends the run before anything is walked, and the reading itself stops.
TEST_P(RunSafety, CancelWhileTheRunStartsStopsItBeforeTheWalk) {
    using When = CancellingFileSystem::When;
    for (const When when : {When::Before, When::ReadingProcesses, When::ReadingRecords}) {
        TempTree own;
        const testing::FakeSystem made = testing::MakeFakeSystem(own, "root");
        own.File("root/.Trash-" + std::to_string(::getuid()) + "/files/old.txt", 3);
        own.SetEnv("TEMP", own.Path("root/tmp"));
        own.SetEnv("TMP", own.Path("root/tmp"));
        values.drive = own.Path("root");
        values.cleanDefault = true;
        values.temporary = values.unneeded = values.installation = true;
        values.aggressiveness = 3;
        cancel.Reset();
        if (when == When::Before) cancel.Request();
        CancellingFileSystem cancelling(cancel, when, own.Path("root"));
        cancelling.SetReadAhead(GetParam());
        const int what = static_cast<int>(when);
        EXPECT_EQ(RunCleanup(FixedOptions(values), display, cancel, state, cancelling),
                  RunOutcome::Cancelled)
            << what;
        EXPECT_EQ(cancelling.listings, 0) << what;
        EXPECT_EQ(cancelling.readsAfter, 0) << what;
        for (const std::vector<std::string>* junk : {&made.temporary, &made.unneeded})
            for (const std::string& path : *junk) EXPECT_TRUE(own.Exists("root/" + path)) << what;
        EXPECT_TRUE(own.Exists("root/.Trash-" + std::to_string(::getuid()) + "/files/old.txt"));
        EXPECT_EQ(state.counts.cleanedFiles, 0) << what;
    }
}

TEST_P(RunSafety, ReadOnlyFolderThatStaysKeepsItsMode) {
    tree.File("drive/FULL.TMP/keep.txt", 5);
    tree.Dir("drive/EMPTY.TMP");
    for (int level : {1, 3}) {
        ASSERT_EQ(::chmod(tree.Path("drive/FULL.TMP").c_str(), 0555), 0);
        if (tree.Exists("drive/EMPTY.TMP")) ::chmod(tree.Path("drive/EMPTY.TMP").c_str(), 0555);
        values.aggressiveness = level;
        EXPECT_EQ(Run(), RunOutcome::Finished);
        EXPECT_TRUE(tree.Exists("drive/FULL.TMP/keep.txt")) << level;
        EXPECT_EQ(ModeOf(tree.Path("drive/FULL.TMP")), 0555u) << level;
        EXPECT_FALSE(tree.Exists("drive/EMPTY.TMP")) << level;
    }
}

TEST_P(RunSafety, FolderOutOfReachMakesTheWalkIncomplete) {
    tree.File("drive/deep/x.tmp", 1);
    FailingFileSystem failing;
    failing.unopenable = {"deep"};
    failing.cause = std::make_error_code(std::errc::filename_too_long);
    EXPECT_EQ(RunOn(failing), RunOutcome::Incomplete);
    EXPECT_TRUE(NoteSays("The walk was incomplete: some folders could not be reached"));
}

TEST(Summary, DrivePathIsEscaped) {
    RunReport state;
    state.drive = "/media/\x1b[2J\xE2\x80\xAEusb\n";
    const std::string summary = FormatSummary(state);
    EXPECT_NE(summary.find("Report on drive /media/\\x1B[2J\\u202Eusb\\n\n"), std::string::npos);
}

}  // namespace
}  // namespace sweepkin
