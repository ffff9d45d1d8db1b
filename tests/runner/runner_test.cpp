// sweepkin-run end to end: the real program on drives made by the test.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <regex>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/json_lines.h"
#include "tests/support/spawn.h"
#include "tests/support/temp_tree.h"

namespace sweepkin {
namespace {

using testing::TempTree;

using testing::Result;

class Runner {
  public:
    explicit Runner(TempTree& tree) : tree_(tree) {}

    pid_t Start(const std::vector<std::string>& args) {
        std::vector<std::string> all = {SWEEPKIN_RUN};
        all.insert(all.end(), args.begin(), args.end());
        return testing::SpawnInto(tree_, all);
    }

    Result Wait(pid_t pid) { return testing::WaitAndReadBack(pid, tree_); }

    Result Run(const std::vector<std::string>& args) { return Wait(Start(args)); }

  private:
    TempTree& tree_;
};

class RunnerTest : public ::testing::Test {
  protected:
    RunnerTest() {
        tree.File("drive/junk.tmp", 3000);
        tree.File("drive/keep.txt", 10);
        tree.File("drive/sub/old.bak", 10);
        // A viewer that only notes what it was asked to open, and only for a test that
        // waits for it: one that outlived its test could write into a tree being removed.
        tree.File("bin/xdg-open", 1, 0755);
        std::ofstream(tree.Path("bin/xdg-open"))
            << "#!/bin/sh\n[ -n \"$VIEWED\" ] || exit 0\nprintf '%s' \"$1\" > \"$VIEWED.part\"\n"
            << "grep SigIgn /proc/$$/status > \"$VIEWED.ignored\"\n"
            << "mv \"$VIEWED.part\" \"$VIEWED\"\n";
        tree.SetEnv("PATH", tree.Path("bin") + ":" + std::getenv("PATH"));
    }

    TempTree tree;
    Runner runner{tree};
};

TEST_F(RunnerTest, CleansAFixtureDriveWithEveryReportMode) {
    tree.SetEnv("VIEWED", tree.Path("viewed"));
    for (const std::string mode : {"disabled", "create", "view"}) {
        tree.File("drive/junk.tmp", 3000);
        const Result r = runner.Run(
            {"--drive", tree.Path("drive"), "--no-default", "--report", mode, "--level", "2"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_FALSE(tree.Exists("drive/junk.tmp"));
        EXPECT_FALSE(tree.Exists("drive/sub/old.bak"));
        EXPECT_TRUE(tree.Exists("drive/keep.txt"));
        EXPECT_EQ(tree.Exists("drive/Sweepkin.log"), mode != "disabled") << mode;
        EXPECT_EQ(r.out.rfind("Sweepkin has finished the clean-up\n\nReport on drive " +
                                  tree.Path("drive") + "\n",
                              0),
                  0u)
            << r.out;
        EXPECT_NE(r.out.find("  Cleaned Files: "), std::string::npos);
        EXPECT_EQ(r.err, "") << "no progress line off a terminal";
    }
    // The viewer is started, not waited for.
    for (int i = 0; i < 100 && !tree.Exists("viewed"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(tree.Read("viewed"), tree.Path("drive/Sweepkin.log"));
    // The runner ignores SIGPIPE for itself alone: the viewer gets it back.
    const std::string ignored = tree.Read("viewed.ignored");
    ASSERT_EQ(ignored.rfind("SigIgn:", 0), 0u) << ignored;
    EXPECT_EQ(std::stoull(ignored.substr(7), nullptr, 16) & (1ull << (SIGPIPE - 1)), 0u) << ignored;
}

// A command line that cannot be read gets the synopsis; any other refusal one line
// and where to read more, so that a scheduled run's journal holds just the reason.
TEST_F(RunnerTest, RefusesBadArgumentsAndDrivesThatAreNoFolders) {
    const struct {
        std::vector<std::string> args;
        std::string message;
        bool usage;
    } cases[] = {
        {{"--drive", tree.Path("drive"), "--level", "9"}, "'9'", true},
        {{"--quiet", "--quiet"}, "--quiet is given twice", true},
        {{"--drive", tree.Path("drive/keep.txt")}, "not a directory", false},
        {{"--drive", tree.Path("missing")}, "not a directory", false},
        {{}, "no drive to clean", false},
    };
    for (const auto& c : cases) {
        const Result r = runner.Run(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        if (c.usage) {
            EXPECT_NE(r.err.find("usage: sweepkin-run"), std::string::npos) << r.err;
        } else {
            EXPECT_EQ(r.err.substr(r.err.find('\n') + 1),
                      "Try 'sweepkin-run --help' for more information.\n");
        }
        EXPECT_TRUE(tree.Exists("drive/junk.tmp"));
    }
}

// The JSON report never takes the report log's place: by name before the log exists,
// by identity once it does, at the drive's root or in the state folder.
TEST_F(RunnerTest, JsonReportAtTheLogsPlaceIsRefused) {
    const std::string state = tree.Path("state/sweepkin");
    std::filesystem::create_directories(state);
    tree.SetEnv("XDG_STATE_HOME", tree.Path("state"));
    ::symlink(tree.Path("drive").c_str(), tree.Path("alias").c_str());
    const std::string places[] = {tree.Path("drive/Sweepkin.log"), tree.Path("alias/Sweepkin.log"),
                                  tree.Path("drive/sub/../Sweepkin.log"), state + "/Sweepkin.log"};
    for (const bool logExists : {false, true}) {
        if (logExists) {
            std::ofstream(tree.Path("drive/Sweepkin.log")) << "the old log\n";
            std::ofstream(state + "/Sweepkin.log") << "the old log\n";
        }
        for (const std::string& json : places) {
            const Result r = runner.Run({"--drive", tree.Path("drive"), "--level", "2",
                                         "--no-default", "--report", "create", "--json", json});
            EXPECT_EQ(r.status, 2) << json;
            EXPECT_NE(r.err.find("would take the report log's place"), std::string::npos) << r.err;
            EXPECT_TRUE(tree.Exists("drive/junk.tmp")) << "nothing ran";
            if (logExists) {
                EXPECT_EQ(tree.Read("drive/Sweepkin.log"), "the old log\n");
            }
        }
    }
    const Result r = runner.Run({"--drive", tree.Path("drive"), "--level", "2", "--no-default",
                                 "--json", tree.Path("drive/Sweepkin.json")});
    EXPECT_EQ(r.status, 0) << r.err;
}

// A JSON report that lost lines makes the run incomplete, with the exact count: a
// full disk, an output closed before the run began.
TEST_F(RunnerTest, AJsonReportThatLostLinesExitsWithThree) {
    const std::string run = std::string(SWEEPKIN_RUN) + " --drive '" + tree.Path("drive") +
                            "' --kinds temporary,unneeded --preview --no-default --report "
                            "disabled --json -";
    const Result whole = testing::WaitAndReadBack(
        testing::SpawnInto(tree, {"/bin/sh", "-c", run + " >'" + tree.Path("all.json") + "'"}),
        tree);
    ASSERT_EQ(whole.status, 0) << whole.err;
    const std::string all = tree.Read("all.json");
    const auto lines = std::count(all.begin(), all.end(), '\n');
    ASSERT_GE(lines, 4) << all;
    // Nothing reaches the output: every line is counted lost, but for those of entries
    // the run then left alone, as it acts on nothing its report misses.
    const Result r = testing::WaitAndReadBack(
        testing::SpawnInto(tree, {"/bin/sh", "-c", run + " >/dev/full"}), tree);
    EXPECT_EQ(r.status, 3) << r.err;
    std::smatch lost, alone;
    ASSERT_TRUE(
        std::regex_search(r.err, lost,
                          std::regex("(\\d+) lines? of the JSON report could not be written; the "
                                     "report is incomplete")))
        << r.err;
    const long leftAlone =
        std::regex_search(r.err, alone, std::regex("(\\d+) entr(y was|ies were) left alone"))
            ? std::stol(alone[1])
            : 0;
    EXPECT_EQ(std::stol(lost[1]) + leftAlone, lines) << r.err;

    // A removing run whose output is full removes nothing: its run line fails first.
    const std::string removing = std::string(SWEEPKIN_RUN) + " --drive '" + tree.Path("drive") +
                                 "' --kinds temporary,unneeded --level 3 --no-default --report "
                                 "create --json -";
    const Result full = testing::WaitAndReadBack(
        testing::SpawnInto(tree, {"/bin/sh", "-c", removing + " >/dev/full"}), tree);
    EXPECT_EQ(full.status, 3) << full.err;
    EXPECT_TRUE(tree.Exists("drive/junk.tmp"));
    EXPECT_TRUE(tree.Exists("drive/sub/old.bak"));
    ::unlink(tree.Path("drive/Sweepkin.log").c_str());

    // A closed output is refused before anything is opened: the first file opened
    // would take its place and get what the run prints.
    const Result closed = testing::WaitAndReadBack(
        testing::SpawnInto(tree, {"/bin/sh", "-c", removing + " >&-"}), tree);
    EXPECT_EQ(closed.status, 2) << closed.err;
    EXPECT_NE(closed.err.find("standard output is closed"), std::string::npos) << closed.err;
    EXPECT_TRUE(tree.Exists("drive/junk.tmp"));
    EXPECT_FALSE(tree.Exists("drive/Sweepkin.log")) << "no run began";
}

// A FIFO nobody reads is refused before the run, and the message says so rather than
// the system's "No such device or address".
TEST_F(RunnerTest, AJsonFifoThatNobodyReadsIsRefusedSayingSo) {
    ASSERT_EQ(::mkfifo(tree.Path("fifo").c_str(), 0600), 0);
    const Result r = runner.Run({"--drive", tree.Path("drive"), "--level", "2", "--no-default",
                                 "--json", tree.Path("fifo")});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("'" + tree.Path("fifo") + "': it is a FIFO that nobody reads"),
              std::string::npos)
        << r.err;
    EXPECT_TRUE(tree.Exists("drive/junk.tmp"));
}

// A reader that goes away (--json - | head) is a failed write, not the end of the
// run: it stops acting, says how many lines were lost, exits with 3 and closes its log
// whole.
TEST_F(RunnerTest, AJsonReaderThatGoesAwayStopsTheRunWithoutKillingIt) {
    constexpr int kFiles = 3000;  // lines enough to fill the pipe many times
    for (int i = 0; i < kFiles; ++i) tree.File("drive/many/f" + std::to_string(i) + ".tmp", 1);
    int pipe[2];
    ASSERT_EQ(::pipe2(pipe, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, tree.Path("stderr").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> words = {SWEEPKIN_RUN, "--drive",      tree.Path("drive"), "--level",
                                      "3",          "--kinds",      "temporary",        "--report",
                                      "create",     "--no-default", "--json",           "-"};
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    ASSERT_EQ(::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    // Like head -c 300: a little read, then the reader is gone.
    char first[300];
    ASSERT_GT(::read(pipe[0], first, sizeof first), 0);
    ::close(pipe[0]);
    const Result r = testing::WaitAndReadBack(pid, tree);

    EXPECT_EQ(r.status, 3) << "not SIGPIPE's 141: " << r.err;
    EXPECT_NE(r.err.find("of the JSON report could not be written"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Sweepkin has finished the clean-up"), std::string::npos) << r.err;
    int left = 0;
    for (int i = 0; i < kFiles; ++i)
        left += tree.Exists("drive/many/f" + std::to_string(i) + ".tmp");
    EXPECT_GT(left, 0) << "the run stopped acting at the failed line";
    // The log is whole: a line for each removal, and it ends with a whole line.
    const std::string log = tree.Read("drive/Sweepkin.log");
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), '\n');
    std::size_t removed = 0;
    for (std::size_t at = 0; (at = log.find("/many/f", at)) != std::string::npos; ++at) ++removed;
    EXPECT_EQ(removed, static_cast<std::size_t>(kFiles - left)) << log.substr(0, 2000);
}

TEST_F(RunnerTest, IncompleteWalkExitsWithThree) {
    for (int i = 0; i <= 4000; ++i) tree.Dir("drive/many/d" + std::to_string(i));
    const Result r = runner.Run({"--drive", tree.Path("drive"), "--preview", "--no-default"});
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.out.find("The walk was incomplete"), std::string::npos);
}

TEST_F(RunnerTest, InterruptActsAsCancel) {
    // Server mode sleeps a millisecond at most entries, so the run lasts seconds.
    for (int i = 0; i < 4000; ++i) tree.File("drive/many/f" + std::to_string(i) + ".txt", 1);
    const pid_t pid = runner.Start({"--drive", tree.Path("drive"), "--preview", "--no-default",
                                    "--server", "--report", "create"});
    // The log is created after the handlers are in place, before the walk begins.
    for (int i = 0; i < 500 && !tree.Exists("drive/Sweepkin.log"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ::kill(pid, SIGINT);
    const Result r = runner.Wait(pid);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Clean-up cancelled at the user request\n");
    EXPECT_NE(r.out.find("Sweepkin has finished the clean-up"), std::string::npos);
    EXPECT_TRUE(tree.Exists("drive/Sweepkin.log")) << "closed and kept by its report mode";
}

// Without options the runner cleans the drive the wizard saved, by its index in the
// drive list checked against the saved mount point, with the saved choices, and
// leaves the settings file as it was.
TEST(RunnerSavedChoices, CleanTheSavedDriveWithTheSavedChoices) {
    TempTree tree("/tmp");  // a drive under /dev would not be listed
    tree.File("drive/setup.cab", 10);
    tree.File("drive/junk.tmp", 10);
    tree.File("drive/keep.txt", 10);
    tree.File("temp/t.txt", 10);
    const std::string settings =
        "; edited by hand\r\n[Drive]\r\nDrive=1\r\nMountPoint=" + tree.Path("drive") +
        "\r\n[Options]\r\nTemporary=0\r\n"
        "Installation=1\r\nAgressivity=9\r\nDefault=0\r\nReport=1\r\n[Other]\r\nx=y\r\n";
    std::ofstream(tree.Path("config/Sweepkin.ini"), std::ios::binary) << settings;
    std::ofstream(tree.Path("mountinfo"))
        << "21 1 254:0 / / rw,relatime shared:1 - ext4 /dev/vda rw\n"
        << "90 21 0:60 / " << tree.Path("drive") << " rw,relatime shared:2 - tmpfs tmpfs rw\n";

    Runner runner(tree);
    const Result list = runner.Run({"--list-drives", "--mount-table", tree.Path("mountinfo")});
    EXPECT_EQ(list.out, "0 / (Fixed)\n1 " + tree.Path("drive") + " (RAM-Disk)\n");

    const Result r = runner.Run({"--mount-table", tree.Path("mountinfo")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(tree.Exists("drive/setup.cab")) << "installation kind, level 3";
    EXPECT_TRUE(tree.Exists("drive/junk.tmp")) << "temporary kind off";
    EXPECT_TRUE(tree.Exists("drive/keep.txt"));
    EXPECT_TRUE(tree.Exists("temp/t.txt")) << "default locations off";
    EXPECT_TRUE(tree.Exists("drive/Sweepkin.log")) << "report: create";
    EXPECT_EQ(tree.Read("config/Sweepkin.ini"), settings);

    // An option overrides its one choice.
    const Result listing =
        runner.Run({"--mount-table", tree.Path("mountinfo"), "--kinds", "temporary", "--preview"});
    EXPECT_EQ(listing.status, 0);
    EXPECT_TRUE(tree.Exists("drive/junk.tmp"));
    EXPECT_NE(tree.Read("drive/Sweepkin.log").find("Error   " + tree.Path("drive/junk.tmp")),
              std::string::npos);
}

// The saved index names a place in today's list: a new mount that sorts earlier moves
// another file system to that place. Only the saved mount point tells them apart.
TEST(RunnerSavedChoices, RefusesAnIndexThatNoLongerNamesTheSavedMountPoint) {
    TempTree tree("/tmp");
    tree.File("my drive/junk.tmp", 10);
    tree.File("a drive/junk.tmp", 10);
    const std::string table = tree.Path("mountinfo");
    const std::string root = "21 1 254:0 / / rw - ext4 /dev/vda rw\n";
    const std::string mine = "90 21 0:60 / " + tree.Root() + "/my\\040drive rw - tmpfs t rw\n";
    const std::string earlier = "91 21 0:61 / " + tree.Root() + "/a\\040drive rw - tmpfs t rw\n";
    const std::string options = "[Options]\nDefault=0\nReport=0\nAgressivity=2\n";
    const auto save = [&](const std::string& drive) {
        std::ofstream(tree.Path("config/Sweepkin.ini")) << drive << options;
    };
    Runner runner(tree);

    // As the wizard saves it: the index and the mount point, "\040" for the blank.
    save("[Drive]\nDrive=1\nMountPoint=" + tree.Root() + "/my\\040drive\n");
    std::ofstream(table) << root << mine;
    Result r = runner.Run({"--mount-table", table});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(tree.Exists("my drive/junk.tmp"));

    // A mount sorting earlier takes index 1.
    tree.File("my drive/junk.tmp", 10);
    std::ofstream(table) << root << mine << earlier;
    r = runner.Run({"--mount-table", table});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("the saved drive '" + tree.Root() + "/my drive' is no longer entry 1"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("'" + tree.Root() + "/a drive'"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--drive DIR"), std::string::npos);
    EXPECT_NE(r.err.find("in the wizard"), std::string::npos);
    EXPECT_TRUE(tree.Exists("a drive/junk.tmp"));
    EXPECT_TRUE(tree.Exists("my drive/junk.tmp"));

    // A drive saved by an older wizard, or a hand-broken mount point: refused too.
    for (const std::string drive : {"[Drive]\nDrive=1\n", "[Drive]\nDrive=1\nMountPoint=\n",
                                    "[Drive]\nDrive=1\nMountPoint=/x\\9\n"}) {
        save(drive);
        r = runner.Run({"--mount-table", table});
        EXPECT_EQ(r.status, 2) << drive;
        EXPECT_NE(r.err.find("choose the drive again in the wizard"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("--drive DIR"), std::string::npos) << r.err;
        EXPECT_TRUE(tree.Exists("a drive/junk.tmp"));
    }
    EXPECT_NE(r.err.find("'/x\\\\9' is not readable"), std::string::npos) << r.err;

    // --drive overrides whatever was saved.
    r = runner.Run({"--mount-table", table, "--drive", tree.Path("my drive")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(tree.Exists("my drive/junk.tmp"));
    EXPECT_TRUE(tree.Exists("a drive/junk.tmp"));
}

// --mount-table takes a readable regular file only; a FIFO must not hang the runner
// and a missing file is no empty drive list.
TEST_F(RunnerTest, MountTableMustBeAReadableRegularFile) {
    const std::string fifo = tree.Path("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::pair<std::string, std::string> cases[] = {
        {fifo, "is not a regular file"},
        {tree.Path("drive"), "is not a regular file"},
        {"/dev/null", "is not a regular file"},
        {tree.Path("missing"), "No such file or directory"},
        {tree.File("garbage", 0), "line 1 of the mount table"},
        {tree.File("huge", 100 << 20), "is larger than 8 MB"},
        {tree.Path("half"), "line 2 of the mount table"},
        {tree.Path("dashless"), "line 1 of the mount table"},
    };
    std::ofstream(tree.Path("garbage")) << "not a mount table\n";
    std::ofstream(tree.Path("half")) << "21 1 254:0 / / rw - ext4 /dev/vda rw\n"
                                     << "22 21 0:5 / /srv rw - ext4\n";
    std::ofstream(tree.Path("dashless")) << "21 1 254:0 / / rw shared:1 ext4 /dev/vda rw\n";
    for (const auto& [table, message] : cases) {
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"--list-drives", "--mount-table", table},
              std::vector<std::string>{"--mount-table", table, "--preview"}}) {
            SCOPED_TRACE(table + " " + args[0]);
            const pid_t pid = runner.Start(args);
            bool ended = false;
            for (int i = 0; i < 500 && !ended; ++i) {
                siginfo_t info{};
                ended = ::waitid(P_PID, static_cast<id_t>(pid), &info,
                                 WEXITED | WNOHANG | WNOWAIT) == 0 &&
                        info.si_pid == pid;
                if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            if (!ended) ::kill(pid, SIGKILL);
            const Result r = runner.Wait(pid);
            EXPECT_TRUE(ended) << "hung";
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(r.out, "");
            EXPECT_NE(r.err.find("sweepkin-run: "), std::string::npos) << r.err;
            EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
        }
    }
    EXPECT_TRUE(tree.Exists("drive/junk.tmp"));
}

// Paths in refusals and in the drive list come escaped: none writes control
// sequences to the terminal or breaks a line.
TEST_F(RunnerTest, RefusalsAndTheDriveListShowPathsEscaped) {
    const std::string evil = tree.Path("evil\x1b]0;owned\x07\nx");
    Result r = runner.Run({"--drive", evil});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("not a directory: '" + tree.Path("evil\\x1B]0;owned\\x07\\nx'")),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos);

    // The viewer's failure names the log, whose path holds the drive's.
    tree.File("evil\x1b[2J/a.txt");
    tree.Dir("empty-bin");
    tree.SetEnv("PATH", tree.Path("empty-bin"));
    r = runner.Run(
        {"--drive", tree.Path("evil\x1b[2J"), "--preview", "--no-default", "--report", "view"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("could not start xdg-open on " + tree.Path("evil\\x1B[2J/Sweepkin.log")),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos);

    std::ofstream(tree.Path("mountinfo"))
        << "21 1 254:0 / / rw - ext4 /dev/vda rw\n"
        << "90 21 0:60 / /mnt/two\\012lines\x1b[2J rw - tmpfs t rw\n";
    r = runner.Run({"--list-drives", "--mount-table", tree.Path("mountinfo")});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "0 / (Fixed)\n1 /mnt/two\\nlines\\x1B[2J (RAM-Disk)\n");
}

// A listing run's JSON report read back with the reader --apply uses: every name,
// hostile ones included, comes back byte for byte.
TEST_F(RunnerTest, JsonReportKeepsEveryNameLosslessly) {
    const std::vector<std::string> names = {"ctl\x01\x1b[2J.tmp", "bad\xff\xfe.tmp",
                                            "rtl\xe2\x80\xaegpj.tmp", "quote\"back\\.tmp",
                                            "line\nfeed.tmp"};
    for (const std::string& name : names) tree.File("drive/" + name, 5);
    const Result r = runner.Run({"--drive", tree.Path("drive"), "--kinds", "temporary", "--preview",
                                 "--no-default", "--report", "create", "--json", "-"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.rfind("Sweepkin has finished the clean-up", 0), 0u) << "summary on stderr";

    std::vector<std::string> listed;
    std::string type;
    std::size_t at = 0;
    while (at < r.out.size()) {
        const std::size_t end = r.out.find('\n', at);
        ASSERT_NE(end, std::string::npos) << "every line ends";
        const std::string line = r.out.substr(at, end - at);
        at = end + 1;
        const JsonResult<JsonObject> object = ParseJsonLine(line);
        ASSERT_TRUE(object.value) << object.error << ": " << line;
        type = JsonLineType(*object.value);
        if (type == "run") {
            const JsonResult<JsonRunLine> run = ParseRunLine(*object.value);
            ASSERT_TRUE(run.value) << run.error;
            EXPECT_EQ(run.value->drive, tree.Path("drive"));
            EXPECT_FALSE(run.value->mountPoint.empty());
            EXPECT_EQ(tree.Path("drive").rfind(run.value->mountPoint, 0), 0u)
                << "the mount point holds the drive";
            EXPECT_EQ(run.value->level, 0);
        } else if (type == "entry") {
            const JsonResult<JsonEntryLine> entry = ParseEntryLine(*object.value);
            ASSERT_TRUE(entry.value) << entry.error;
            listed.push_back(entry.value->path);
        }
        for (const char c : line) EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20) << line;
    }
    EXPECT_EQ(type, "end") << "the last line sums up";
    std::vector<std::string> expected = {tree.Path("drive/junk.tmp")};
    for (const std::string& name : names) expected.push_back(tree.Path("drive/" + name));
    std::sort(listed.begin(), listed.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected);
}

TEST_F(RunnerTest, ApplyCleansExactlyWhatThePreviewListed) {
    const Result preview =
        runner.Run({"--drive", tree.Path("drive"), "--kinds", "temporary,unneeded", "--preview",
                    "--no-default", "--report", "create", "--json", tree.Path("plan.json")});
    ASSERT_EQ(preview.status, 0) << preview.err;
    EXPECT_TRUE(tree.Exists("drive/junk.tmp"));
    tree.File("drive/sub/old.bak", 20);  // grown since the listing
    tree.File("drive/new.tmp", 5);       // not listed

    const Result apply = runner.Run({"--apply", tree.Path("plan.json"), "--level", "2", "--report",
                                     "create", "--json", tree.Path("applied.json")});
    EXPECT_EQ(apply.status, 0) << apply.err;
    EXPECT_FALSE(tree.Exists("drive/junk.tmp"));
    EXPECT_TRUE(tree.Exists("drive/sub/old.bak"));
    EXPECT_TRUE(tree.Exists("drive/new.tmp"));
    EXPECT_TRUE(tree.Exists("drive/keep.txt"));
    EXPECT_NE(apply.out.find("1 listed entry had changed since the listing"), std::string::npos)
        << apply.out;
    const std::string applied = tree.Read("applied.json");
    EXPECT_NE(applied.find("\"status\":\"removed\""), std::string::npos);
    EXPECT_NE(applied.find("\"status\":\"skipped\""), std::string::npos);
}

TEST_F(RunnerTest, ApplyTakesTheListedCacheEntriesWhole) {
    tree.SetEnv("XDG_CACHE_HOME", tree.Path("drive/cache"));
    tree.File("drive/cache/app/entry/a", 10);
    tree.File("drive/cache/app/entry/sub/b", 20);
    const Result preview = runner.Run({"--drive", tree.Path("drive"), "--preview", "--cache-days",
                                       "0", "--json", tree.Path("plan.json")});
    ASSERT_EQ(preview.status, 0) << preview.err;
    EXPECT_NE(tree.Read("plan.json").find("\"kind\":\"cached\""), std::string::npos);
    tree.File("drive/cache/app/later", 5);  // not listed

    const Result apply = runner.Run(
        {"--apply", tree.Path("plan.json"), "--level", "1", "--json", tree.Path("applied.json")});
    EXPECT_EQ(apply.status, 0) << apply.err;
    EXPECT_FALSE(tree.Exists("drive/cache/app/entry"));
    EXPECT_TRUE(tree.Exists("drive/cache/app/later"));
    EXPECT_FALSE(tree.Exists("drive/junk.tmp"));
    EXPECT_NE(apply.out.find("Cached files: 30 bytes in 1 location"), std::string::npos)
        << apply.out;
}

TEST_F(RunnerTest, ApplyRefusesWhatItCannotTrust) {
    ASSERT_EQ(runner
                  .Run({"--drive", tree.Path("drive"), "--preview", "--no-default", "--report",
                        "create", "--json", tree.Path("plan.json")})
                  .status,
              0);
    std::string plan = tree.Read("plan.json");
    const std::string version = "\"version\":1";
    std::string future = plan;
    future.replace(future.find(version), version.size(), "\"version\":2");
    std::ofstream(tree.Path("future.json")) << future;
    std::ofstream(tree.Path("garbage.json")) << "not a report\n";
    tree.Dir("other");
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    const Case cases[] = {
        {{"--apply", tree.Path("future.json"), "--level", "2"}, "no Sweepkin report this version"},
        {{"--apply", tree.Path("garbage.json"), "--level", "2"}, "no Sweepkin report this version"},
        {{"--apply", tree.Path("missing.json"), "--level", "2"}, "cannot be opened"},
        {{"--apply", tree.Path("plan.json"), "--level", "2", "--drive", tree.Path("other")},
         "lists drive"},
        {{"--apply", tree.Path("plan.json")}, "give it --level 1, 2 or 3"},
        {{"--apply", tree.Path("plan.json"), "--preview"}, "give it --level 1, 2 or 3"},
        {{"--apply", tree.Path("plan.json"), "--level", "2", "--kinds", "installation"},
         "takes the kinds of the listing"},
    };
    for (const Case& c : cases) {
        const Result r = runner.Run(c.args);
        EXPECT_EQ(r.status, 2) << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
    EXPECT_TRUE(tree.Exists("drive/junk.tmp")) << "nothing was touched";
}

// A file as a user has it: content, permissions, modification time.
struct UserFile {
    std::string path;  // beneath the tree
    std::string content;
    mode_t mode;
    std::time_t modified;

    void Make(TempTree& tree) const {
        tree.File(path, 0, 0600);
        std::ofstream(tree.Path(path), std::ios::binary) << content;
        const timespec times[2] = {{modified, 0}, {modified, 0}};
        ::utimensat(AT_FDCWD, tree.Path(path).c_str(), times, 0);
        ::chmod(tree.Path(path).c_str(), mode);
    }
    void ExpectBack(const TempTree& tree) const {
        SCOPED_TRACE(path);
        struct stat st;
        ASSERT_EQ(::lstat(tree.Path(path).c_str(), &st), 0);
        EXPECT_EQ(tree.Read(path), content);
        EXPECT_EQ(st.st_mode & 07777, mode);
        EXPECT_EQ(st.st_mtim.tv_sec, modified);
    }
};

// A run to the trash and the one command that takes it back: every entry returns with
// its content, mode and time; a name taken meanwhile stays in the trash and is named;
// a folder removed meanwhile is made again only when asked.
TEST_F(RunnerTest, TrashRunAndRestorePutEverythingBack) {
    const std::string trash = "drive/.Trash-" + std::to_string(::getuid());
    const UserFile files[] = {
        {"drive/sub/old.bak", "ten bytes!", 0640, 1600000000},
        {"drive/other/old.bak", "the other", 0600, 1600000001},
        {"drive/ro.tmp", "read only", 0400, 1500000000},
        {"drive/deep/a/b/c.tmp", "deep", 0644, 1400000000},
        {"drive/taken.tmp", "first", 0644, 1300000000},
        {"drive/gone/x.tmp", "in a folder removed later", 0644, 1200000000},
    };
    for (const UserFile& file : files) file.Make(tree);
    // An empty folder of a selected name goes too, and comes back with its time.
    tree.Dir("drive/cache.tmp");
    const timespec folderTime[2] = {{1100000000, 0}, {1100000000, 0}};
    ::utimensat(AT_FDCWD, tree.Path("drive/cache.tmp").c_str(), folderTime, 0);
    const Result run = runner.Run({"--drive", tree.Path("drive"), "--kinds", "temporary,unneeded",
                                   "--level", "3", "--to-trash", "--no-default", "--report",
                                   "create", "--json", tree.Path("r.json")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("8 entries were moved to the trash"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("  Cleaned Files: 8\n"), std::string::npos) << run.out;
    for (const UserFile& file : files) EXPECT_FALSE(tree.Exists(file.path)) << file.path;
    EXPECT_FALSE(tree.Exists("drive/junk.tmp"));
    EXPECT_TRUE(tree.Exists(trash + "/files/old.bak.2"));
    EXPECT_NE(tree.Read("r.json").find("\"status\":\"trashed\""), std::string::npos);

    // Meanwhile the user makes a new file of one old name and removes a folder.
    tree.File("drive/taken.tmp", 0);
    std::ofstream(tree.Path("drive/taken.tmp")) << "second";
    ASSERT_EQ(::rmdir(tree.Path("drive/gone").c_str()), 0);

    const Result restore = runner.Run({"--restore", tree.Path("r.json")});
    EXPECT_EQ(restore.status, 3) << restore.err;
    EXPECT_NE(restore.out.find("Put back 6 of 8 entries"), std::string::npos) << restore.out;
    EXPECT_NE(restore.out.find("1 entry stays in the trash, since its name is taken"),
              std::string::npos);
    EXPECT_NE(restore.out.find("\n  " + tree.Path("drive/taken.tmp") + "\n"), std::string::npos);
    EXPECT_NE(restore.out.find("since its folder is gone (--restore-parents makes it again):\n  " +
                               tree.Path("drive/gone/x.tmp")),
              std::string::npos)
        << restore.out;
    for (const UserFile& file : files)
        if (file.path != "drive/taken.tmp" && file.path != "drive/gone/x.tmp")
            file.ExpectBack(tree);
    EXPECT_EQ(tree.Read("drive/junk.tmp").size(), 3000u);
    struct stat folder;
    ASSERT_EQ(::stat(tree.Path("drive/cache.tmp").c_str(), &folder), 0);
    EXPECT_TRUE(S_ISDIR(folder.st_mode));
    EXPECT_EQ(folder.st_mtim.tv_sec, 1100000000);
    EXPECT_EQ(tree.Read("drive/taken.tmp"), "second");
    EXPECT_EQ(tree.Read(trash + "/files/taken.tmp"), "first");
    EXPECT_TRUE(tree.Exists(trash + "/info/taken.tmp.trashinfo"));
    EXPECT_FALSE(tree.Exists(trash + "/info/ro.tmp.trashinfo"));
    EXPECT_FALSE(tree.Exists("drive/gone"));

    const Result again = runner.Run({"--restore", tree.Path("r.json"), "--restore-parents"});
    EXPECT_EQ(again.status, 3);
    EXPECT_NE(again.out.find("Put back 1 of 8 entries"), std::string::npos) << again.out;
    EXPECT_NE(again.out.find("6 entries were back in place already"), std::string::npos);
    files[5].ExpectBack(tree);
    EXPECT_EQ(tree.Read("drive/taken.tmp"), "second");

    // Only a report of a run to the trash can be put back.
    ASSERT_EQ(runner
                  .Run({"--drive", tree.Path("drive"), "--preview", "--no-default", "--report",
                        "create", "--json", tree.Path("p.json")})
                  .status,
              0);
    const Result refused = runner.Run({"--restore", tree.Path("p.json")});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("moved nothing to the trash"), std::string::npos) << refused.err;
}

// Undo survives the next run: an ordinary run with the default locations leaves the
// young trash alone, and --restore last takes the newest run to the trash, whose report
// is kept beside the one --json asked for.
TEST_F(RunnerTest, RestoreLastPutsBackTheNewestTrashRunAfterAnOrdinaryRun) {
    const std::vector<std::string> trashRun = {
        "--drive", tree.Path("drive"), "--kinds",      "temporary,unneeded", "--level",
        "2",       "--to-trash",       "--no-default", "--report",           "disabled"};
    ASSERT_EQ(runner.Run(trashRun).status, 0);
    EXPECT_FALSE(tree.Exists("drive/junk.tmp"));
    tree.File("drive/second.tmp", 7);
    std::vector<std::string> withJson = trashRun;
    withJson.insert(withJson.end(), {"--json", tree.Path("second.json")});
    const Result second = runner.Run(withJson);
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_NE(tree.Read("second.json").find("second.tmp"), std::string::npos);
    EXPECT_NE(second.out.find("The run's report is kept at " + tree.Path("state/sweepkin/runs/")),
              std::string::npos)
        << second.out;

    // An ordinary run with the default locations, as the saved choices have it.
    const Result ordinary =
        runner.Run({"--drive", tree.Path("drive"), "--level", "3", "--report", "disabled"});
    ASSERT_EQ(ordinary.status, 0) << ordinary.err;
    EXPECT_NE(ordinary.out.find("3 entries in the trash were left for later: they went there "
                                "less than 7 days ago"),
              std::string::npos)
        << ordinary.out;

    const Result last = runner.Run({"--restore", "last"});
    EXPECT_EQ(last.status, 0) << last.out << last.err;
    EXPECT_NE(last.out.find("Put back 1 of 1 entry"), std::string::npos) << last.out;
    EXPECT_TRUE(tree.Exists("drive/second.tmp"));
    EXPECT_FALSE(tree.Exists("drive/junk.tmp"));  // the first run's: not the last

    // --trash-days 0 for one run empties the trash whole; then nothing can come back,
    // and the restore says which entry is gone and why.
    ASSERT_EQ(runner.Run(trashRun).status, 0);
    EXPECT_FALSE(tree.Exists("drive/second.tmp"));
    ASSERT_EQ(runner
                  .Run({"--drive", tree.Path("drive"), "--level", "3", "--report", "disabled",
                        "--kinds", "installation", "--trash-days", "0"})
                  .status,
              0);
    const Result emptied = runner.Run({"--restore", "last"});
    EXPECT_EQ(emptied.status, 3);
    EXPECT_NE(emptied.out.find("is no longer in the trash: its trash file is gone"),
              std::string::npos)
        << emptied.out;
    EXPECT_NE(emptied.out.find(tree.Path("drive/second.tmp")), std::string::npos);

    for (const char* bad : {"-1", "x", "3651", ""}) {
        const Result refused = runner.Run({"--drive", tree.Path("drive"), "--trash-days", bad});
        EXPECT_EQ(refused.status, 2) << bad;
        EXPECT_NE(refused.err.find("bad value for --trash-days"), std::string::npos) << bad;
    }
}

// A preview's plan applied to the trash: exactly the listed entries go there, and the
// apply run's own report puts them back.
TEST_F(RunnerTest, ApplyMovesThePlanToTheTrash) {
    ASSERT_EQ(runner
                  .Run({"--drive", tree.Path("drive"), "--kinds", "temporary", "--preview",
                        "--no-default", "--report", "create", "--json", tree.Path("plan.json")})
                  .status,
              0);
    const Result apply =
        runner.Run({"--apply", tree.Path("plan.json"), "--level", "1", "--to-trash", "--report",
                    "create", "--json", tree.Path("applied.json")});
    ASSERT_EQ(apply.status, 0) << apply.err;
    EXPECT_NE(apply.out.find("1 entry was moved to the trash"), std::string::npos) << apply.out;
    EXPECT_FALSE(tree.Exists("drive/junk.tmp"));
    EXPECT_TRUE(tree.Exists("drive/sub/old.bak"));
    EXPECT_EQ(runner.Run({"--restore", tree.Path("applied.json")}).status, 0);
    EXPECT_EQ(tree.Read("drive/junk.tmp").size(), 3000u);
}

// A report is outside input: paths that leave the drive or its trash, or lead
// through a link, put nothing anywhere.
TEST_F(RunnerTest, RestoreTakesNoPathOutOfTheDriveOrThroughALink) {
    ASSERT_EQ(runner
                  .Run({"--drive", tree.Path("drive"), "--kinds", "temporary", "--level", "2",
                        "--to-trash", "--no-default", "--report", "create", "--json",
                        tree.Path("r.json")})
                  .status,
              0);
    const std::string report = tree.Read("r.json");
    const std::string original = "\"path\":\"" + tree.Path("drive/junk.tmp") + "\"";
    ASSERT_NE(report.find(original), std::string::npos) << report;
    tree.Dir("outside");
    tree.Link("drive/link", tree.Path("outside"));
    const std::string forged[] = {
        "\"path\":\"" + tree.Path("outside/junk.tmp") + "\"",
        "\"path\":\"" + tree.Path("drive/../outside/junk.tmp") + "\"",
        "\"path\":\"" + tree.Path("drive/link/junk.tmp") + "\"",
        // Into a trash, in place of an info file: nothing is put back there.
        "\"path\":\"" + tree.Path("drive/.Trash-" + std::to_string(::getuid())) +
            "/info/evil.trashinfo\"",
        "\"path\":\"" + tree.Path("drive/.Trash-1") + "\"",
        "\"path\":\"" + tree.Path("drive/.Trash/0/files/x") + "\"",
    };
    // Nor does anything come out of a folder that is not the user's trash of the drive,
    // however like a trash it looks.
    const std::string trashPath =
        "\"trashPath\":\"" + tree.Path("drive/.Trash-" + std::to_string(::getuid()));
    tree.File("drive/fake/files/junk.tmp", 3000);
    tree.Dir("drive/fake/info");
    struct stat fake;
    ASSERT_EQ(::stat(tree.Path("drive/fake/files/junk.tmp").c_str(), &fake), 0);
    std::string elsewhere = report;
    elsewhere.replace(elsewhere.find(trashPath), trashPath.size(),
                      "\"trashPath\":\"" + tree.Path("drive/fake"));
    const std::string inode = "\"inode\":";
    const std::size_t at = elsewhere.find(inode, elsewhere.find("\"status\":\"trashed\""));
    elsewhere.replace(at + inode.size(), elsewhere.find(',', at) - at - inode.size(),
                      std::to_string(fake.st_ino));
    std::ofstream(tree.Path("elsewhere.json")) << elsewhere;
    const Result fromElsewhere = runner.Run({"--restore", tree.Path("elsewhere.json")});
    EXPECT_EQ(fromElsewhere.status, 3);
    // The trash path is named as the fault, not the place the entry would go back to.
    EXPECT_NE(fromElsewhere.out.find(tree.Path("drive/fake/files/junk.tmp") +
                                     ": not your trash on this drive"),
              std::string::npos)
        << fromElsewhere.out;
    EXPECT_TRUE(tree.Exists("drive/fake/files/junk.tmp"));
    EXPECT_FALSE(tree.Exists("drive/junk.tmp"));
    for (const auto& [forgedTrash, why] :
         {std::pair{tree.Path("outside/files/junk.tmp"), "not beneath the drive's root"},
          std::pair{tree.Path("drive/fake/junk.tmp"), "not your trash on this drive"}}) {
        std::string edited = report;
        const std::size_t from = edited.find(trashPath);
        edited.replace(from, edited.find("\"", from + trashPath.size()) - from,
                       "\"trashPath\":\"" + forgedTrash);
        std::ofstream(tree.Path("forged.json")) << edited;
        const Result r = runner.Run({"--restore", tree.Path("forged.json")});
        EXPECT_EQ(r.status, 3);
        EXPECT_NE(r.out.find(forgedTrash + ": " + why), std::string::npos) << r.out;
    }

    for (const std::string& path : forged) {
        SCOPED_TRACE(path);
        std::string edited = report;
        edited.replace(edited.find(original), original.size(), path);
        std::ofstream(tree.Path("forged.json")) << edited;
        const Result r = runner.Run({"--restore", tree.Path("forged.json"), "--restore-parents"});
        EXPECT_EQ(r.status, 3);
        EXPECT_NE(r.out.find("1 entry could not be put back"), std::string::npos) << r.out;
        EXPECT_FALSE(tree.Exists("outside/junk.tmp"));
        EXPECT_FALSE(tree.Exists("drive/outside"));
        EXPECT_FALSE(
            tree.Exists("drive/.Trash-" + std::to_string(::getuid()) + "/info/evil.trashinfo"));
        EXPECT_FALSE(tree.Exists("drive/.Trash-1"));
    }
    EXPECT_EQ(runner.Run({"--restore", tree.Path("r.json")}).status, 0);
    EXPECT_TRUE(tree.Exists("drive/junk.tmp"));
}

}  // namespace
}  // namespace sweepkin

namespace sweepkin {
namespace {

// The user's locale picks the language: the summary, the refusals, the usage and the
// help speak German under LANG=de_DE.UTF-8, and English again in the C locale.
TEST_F(RunnerTest, SpeaksTheLanguageOfTheLocale) {
    tree.UnsetEnv("LC_ALL");
    tree.UnsetEnv("LC_MESSAGES");
    tree.UnsetEnv("LANGUAGE");
    tree.SetEnv("LANG", "de_DE.UTF-8");
    Result r = runner.Run({"--drive", tree.Path("drive"), "--preview", "--no-default", "--kinds",
                           "temporary", "--report", "disabled"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("Sweepkin hat das Aufräumen beendet\n\nBericht über Laufwerk "),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("  Gefundene Fehler: 1\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Die Auflistung enthält 1 Eintrag"), std::string::npos) << r.out;

    r = runner.Run({"--level", "7"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.rfind("sweepkin-run: ungültiger Wert für --level: '7' (erwartet: 0, 1, 2 "
                          "oder 3)\nAufruf: sweepkin-run ",
                          0),
              0u)
        << r.err;
    r = runner.Run({"--help"});
    EXPECT_NE(r.out.find("Rückgabewert: 0 fertig"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Schutzliste: jeder Lauf"), std::string::npos) << r.out;
    // The trash and restore refusals too, down to the report reader's complaint.
    r = runner.Run({"--restore-parents"});
    EXPECT_EQ(r.err.rfind("sweepkin-run: --restore-parents gehört zu --restore DATEI\n", 0), 0u)
        << r.err;
    const std::string report = tree.Path("report.json");
    std::ofstream(report) << "{\"type\":\"run\"}\n";
    r = runner.Run({"--restore", report});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("der Bericht '" + report +
                         "' ist kein Sweepkin-Bericht, den diese Version lesen kann (Zeile 1: "
                         "\"format\" fehlt)"),
              std::string::npos)
        << r.err;

    tree.SetEnv("LC_ALL", "C");
    r = runner.Run({"--level", "7"});
    EXPECT_EQ(r.err.rfind("sweepkin-run: bad value for --level: '7' (expected 0, 1, 2 or 3)\n"
                          "usage: sweepkin-run ",
                          0),
              0u)
        << r.err;
}

}  // namespace
}  // namespace sweepkin
