// Runs over trees an attacker who can write in the drive might plant: whatever they
// hold, and whatever is swapped while the run is under way, nothing outside the
// drive is removed or changed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/cleanup.h"
#include "engine/report_log.h"
#include "tests/engine/recording_display.h"
#include "tests/support/hostile_trees.h"
#include "tests/support/swapping_file_system.h"
#include "tests/support/temp_tree.h"

namespace sweepkin {
namespace {

using namespace std::chrono_literals;
using testing::BindMount;
using testing::Differences;
using testing::FsCall;
using testing::RecordingDisplay;
using testing::Snapshot;
using testing::TempTree;
using testing::TreeSnapshot;

// A drive and an outside folder side by side in one temporary tree. Every run selects
// all kinds; the default locations are left out, so that the drive is all it walks.
// Each test runs twice: with the walk reading ahead on a second thread, where the
// attacker's moments fall between two threads' calls, and with the walk alone.
class Hostile : public ::testing::TestWithParam<ReadAhead> {
  protected:
    Hostile() {
        tree.Dir("drive");
        tree.Dir("outside");
        values.drive = tree.Path("drive");
        values.temporary = values.unneeded = values.installation = true;
        values.cleanDefault = false;
        values.report = ReportMode::Create;
    }

    RunOutcome Run(int level) { return Run(level, system); }
    RunOutcome Run(int level, testing::ForwardingFileSystem& fs) {
        fs.SetReadAhead(GetParam());
        values.aggressiveness = level;
        display = RecordingDisplay{};
        return RunCleanup(FixedOptions(values), display, cancel, state, fs);
    }

    // All of the temporary tree but the drive and the folder the log falls back to.
    TreeSnapshot Outside() const { return Snapshot(tree.Root(), {"drive", "state/sweepkin"}); }

    TempTree tree;
    OptionValues values;
    RecordingDisplay display;
    RunReport state;
    CancelToken cancel;
    testing::ForwardingFileSystem system;  // the system's own, as the parameter walks it
};

INSTANTIATE_TEST_SUITE_P(BothWays, Hostile, ::testing::Values(ReadAhead::Allowed, ReadAhead::Off),
                         [](const ::testing::TestParamInfo<ReadAhead>& info) {
                             return info.param == ReadAhead::Allowed ? "ReadingAhead"
                                                                     : "WalkingAlone";
                         });

// Files named as junk of every kind, some read-only, and a read-only junk folder.
const char* const kJunkNames[] = {"a.tmp", "ro.tmp", "b.bak", "empty", "c.cab", "x~"};

void PlantJunk(TempTree& tree, const std::string& folder, const std::string& content) {
    for (const char* name : kJunkNames) {
        const std::string path = tree.File(folder + "/" + name, 0);
        if (std::string(name) != "empty") {
            FILE* file = ::fopen(path.c_str(), "w");
            ::fputs(content.c_str(), file);
            ::fclose(file);
        }
        if (std::string(name) == "ro.tmp") ::chmod(path.c_str(), 0444);
    }
    tree.File(folder + "/inner.bak/d.tmp", 3);
    tree.File(folder + "/inner.bak/ro.tmp", 3, 0444);
    ::chmod(tree.Path(folder + "/inner.bak").c_str(), 0555);
}

// The same junk again, made through a descriptor of the folder, so that a folder
// swapped for a link at this moment still gets it and the link's target does not.
void Replenish(int folder) {
    for (const char* name : kJunkNames) {
        ::unlinkat(folder, name, 0);
        const int fd = ::openat(folder, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                std::string(name) == "ro.tmp" ? 0444 : 0644);
        if (fd < 0) continue;
        if (std::string(name) != "empty") (void)::write(fd, "junk", 4);
        ::close(fd);
    }
    ::mkdirat(folder, "inner.bak", 0555);
    const int inner =
        ::openat(folder, "inner.bak", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (inner < 0) return;
    for (const char* name : {"d.tmp", "ro.tmp"}) {
        const int fd = ::openat(inner, name, O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0444);
        if (fd >= 0) ::close(fd);
    }
    ::close(inner);
}

// Puts `name` back as a plain read-only junk file in `dir`, and `link` as a link to
// `target`, whatever a run or a swap left under the two names.
void ResetFilePair(int dir, const char* name, const char* link, const std::string& target) {
    ::unlinkat(dir, name, 0);
    ::unlinkat(dir, link, 0);
    const int fd = ::openat(dir, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0444);
    if (fd >= 0) {
        (void)::write(fd, "junk", 4);
        ::close(fd);
    }
    ::symlinkat(target.c_str(), dir, link);
}

TEST_P(Hostile, EntriesSwappedForLinksOverAndOverNeverSendARunOutside) {
    PlantJunk(tree, "outside/canary", "canary");
    PlantJunk(tree, "drive/victim", "junk");
    // Junk the attacker leaves alone: however the races fall, a run has this to remove.
    PlantJunk(tree, "drive/steady", "junk");
    tree.Link("drive/staging", tree.Path("outside/canary"));
    const TreeSnapshot before = Outside();

    const int drive = ::open(tree.Path("drive").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int victim =
        ::open(tree.Path("drive/victim").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int steady =
        ::open(tree.Path("drive/steady").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(drive, 0);
    ASSERT_GE(victim, 0);
    ASSERT_GE(steady, 0);

    // During each run the attacker swaps, atomically and as fast as it can, a folder
    // of the drive with a link to the outside folder, and a read-only junk file with
    // a link to a read-only file out there.
    long swaps = 0;
    int runs = 0;
    std::int64_t removed = 0;
    const auto deadline = std::chrono::steady_clock::now() + 2s;
    while (std::chrono::steady_clock::now() < deadline) {
        struct stat st;
        if (::fstatat(drive, "victim", &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
            ::renameat2(drive, "victim", drive, "staging", RENAME_EXCHANGE);
        Replenish(victim);
        Replenish(steady);
        ResetFilePair(drive, "file.tmp", "file-link", tree.Path("outside/canary/ro.tmp"));

        std::atomic<bool> stop{false};
        std::atomic<long> turns{0};
        std::thread attacker([&] {
            while (!stop.load(std::memory_order_relaxed)) {
                turns += ::renameat2(drive, "victim", drive, "staging", RENAME_EXCHANGE) == 0;
                turns += ::renameat2(drive, "file.tmp", drive, "file-link", RENAME_EXCHANGE) == 0;
            }
        });
        EXPECT_EQ(Run(3), RunOutcome::Finished);
        stop = true;
        attacker.join();
        swaps += turns;
        removed += state.counts.cleanedFiles;
        ++runs;
    }
    ::close(steady);
    ::close(victim);
    ::close(drive);

    EXPECT_EQ(Differences(before, Outside()), "");
    EXPECT_GT(swaps, runs) << "the attacker got its turns";
    EXPECT_GT(removed, runs) << "the runs did remove junk from the drive";
}

TEST_P(Hostile, FolderSwappedForALinkAtAChosenStepLeavesTheOutsideAlone) {
    struct Case {
        const char* folder;  // relative to the drive
        FsCall call;
        int upTo = 4;  // the swap comes before the first, second... call up to this one
    };
    const Case cases[] = {
        {"sub", FsCall::OpenBeneath},
        {"sub", FsCall::NextName},
        {"sub", FsCall::Stat},
        {"sub", FsCall::SetWritable},
        {"sub", FsCall::RemoveFile},
        {"sub", FsCall::RemoveDirectory, 2},
        {"sub/deep", FsCall::OpenBeneath},
        {"sub/deep", FsCall::Stat},
        {"sub/deep", FsCall::SetWritable},
        {"sub/deep", FsCall::RemoveFile},
        {"", FsCall::OpenBeneath},
        {"", FsCall::RemoveFile},
    };
    for (const Case& c : cases) {
        for (int nth = 1; nth <= c.upTo; ++nth) {
            TempTree own;
            PlantJunk(own, "outside", "canary");
            PlantJunk(own, "drive/sub", "junk");
            PlantJunk(own, "drive/sub/deep", "junk");
            const TreeSnapshot before = Snapshot(own.Path("outside"));
            values.drive = own.Path("drive");

            testing::SwappingFileSystem fs;
            const std::string folder = own.Path("drive") + (*c.folder ? "/" : "") + c.folder;
            fs.SwapAt(c.call, nth, folder, own.Path("outside"));
            fs.clearsAttributes = c.call == FsCall::SetWritable;
            const RunOutcome outcome = Run(3, fs);

            const std::string where = std::string("swap of '") + c.folder + "' before " +
                                      testing::CallName(c.call) + " #" + std::to_string(nth);
            EXPECT_EQ(outcome, RunOutcome::Finished) << where;
            EXPECT_TRUE(fs.Swapped()) << where;
            EXPECT_EQ(Differences(before, Snapshot(own.Path("outside"))), "") << where;
        }
    }
}

TEST_P(Hostile, UnreadableFoldersEndTheRunNormally) {
    const auto made = testing::MakeUnreadableFolders(tree, "drive");
    tree.File("drive/plain.tmp", 3);
    const TreeSnapshot before = Outside();
    for (int level : {0, 3}) {
        EXPECT_EQ(Run(level), RunOutcome::Finished) << level;
        EXPECT_EQ(Differences(before, Outside()), "") << level;
    }
    EXPECT_FALSE(tree.Exists("drive/plain.tmp"));
    if (!testing::FolderModesBind(tree)) {
        // As root the modes open everything; only a double can refuse.
        for (const std::string& junk : made.junk) EXPECT_FALSE(tree.Exists(junk)) << junk;
    }
}

TEST_P(Hostile, FoldersThatRefuseToOpenOrBeListedAreLeftAsTheyAre) {
    const auto made = testing::MakeUnreadableFolders(tree, "drive");
    tree.File("drive/plain.tmp", 3);
    testing::RefusingFileSystem fs;
    fs.RefuseOpen(tree.Path(made.locked), EACCES);
    fs.RefuseListing(tree.Path(made.writeOnly), EACCES);
    EXPECT_EQ(Run(3, fs), RunOutcome::Finished);
    EXPECT_GE(fs.Refusals(), 2);
    EXPECT_FALSE(tree.Exists("drive/plain.tmp"));
    for (const std::string& junk : made.junk) EXPECT_TRUE(tree.Exists(junk)) << junk;
}

TEST_P(Hostile, HardLinksToReadOnlyFilesAreListed) {
    testing::MakeHardLinksToReadOnly(tree, "drive", "outside");
    const TreeSnapshot before = Outside();
    EXPECT_EQ(Run(0), RunOutcome::Finished);
    EXPECT_EQ(Differences(before, Outside()), "");
}

// Unprotecting a second name unprotects the file behind it, wherever its other
// names are: today a level 1 or 3 run clears the read-only bit of a file outside
// the drive through a junk-named hard link planted in it.
TEST_P(Hostile, ReadOnlyFilesBehindSecondNamesKeepTheirModes) {
    testing::MakeHardLinksToReadOnly(tree, "drive", "outside");
    const TreeSnapshot before = Outside();
    for (int level : {1, 3}) {
        EXPECT_EQ(Run(level), RunOutcome::Finished) << level;
        EXPECT_EQ(Differences(before, Outside()), "") << level;
    }
}

TEST_P(Hostile, BindMountsAreNeitherEnteredNorRemoved) {
    BindMount mounts(tree, "drive", "outside");
    if (!mounts.Mounted()) GTEST_SKIP() << "mounting is not permitted here";
    const TreeSnapshot before = Outside();
    for (int level : {0, 3}) {
        EXPECT_EQ(Run(level), RunOutcome::Finished) << level;
        EXPECT_EQ(Differences(before, Outside()), "") << level;
    }
    EXPECT_TRUE(tree.Exists(mounts.window + "/b.tmp"));
    EXPECT_TRUE(tree.Exists(mounts.mirror));
}

TEST_P(Hostile, ChainDeeperThanPathMaxIsWalkedToItsEnd) {
    const auto chain = testing::MakeDeepChain(tree, "drive");
    const TreeSnapshot before = Outside();
    EXPECT_EQ(Run(0), RunOutcome::Finished);
    EXPECT_EQ(state.listing.entries, static_cast<std::int64_t>(chain.junkLevels.size()));
    EXPECT_EQ(Run(3), RunOutcome::Finished);
    EXPECT_EQ(Differences(before, Outside()), "");
    for (int level : chain.junkLevels)
        EXPECT_FALSE(chain.Exists(tree, level, chain.junkName)) << level;
}

TEST_P(Hostile, HugeFolderIsListedWhole) {
    const auto huge = testing::MakeHugeFolder(tree, "drive");
    values.unneeded = false;
    values.installation = false;
    const TreeSnapshot before = Outside();
    EXPECT_EQ(Run(0), RunOutcome::Finished);
    EXPECT_EQ(state.listing.entries, huge.count / huge.junkEvery);
    EXPECT_EQ(state.counts.processedFiles, huge.count + 2);  // its folder and the log too
    EXPECT_EQ(Differences(before, Outside()), "");
}

TEST_P(Hostile, HostileNamesAreListedAndRemovedLikeAnyOther) {
    const auto names = testing::MakeHostileNames(tree, "drive");
    const TreeSnapshot before = Outside();
    EXPECT_EQ(Run(0), RunOutcome::Finished);
    // No name breaks a line of the log or reaches a terminal as a control.
    const std::string log = tree.Read("drive/Sweepkin.log");
    const std::string header = ReportLogHeader();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'),
              std::count(header.begin(), header.end(), '\n') + state.listing.entries);
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](char c) {
                                const auto byte = static_cast<unsigned char>(c);
                                return (byte < 0x20 && c != '\n') || byte == 0x7f;
                            }),
              0);
    EXPECT_EQ(log.find("\xE2\x80\xAE"), std::string::npos) << "U+202E is shown escaped";
    EXPECT_EQ(state.listing.entries,
              static_cast<std::int64_t>(names.junk.size() + 1));  // and the folder's file
    EXPECT_EQ(Run(3), RunOutcome::Finished);
    for (const std::string& junk : names.junk)
        EXPECT_FALSE(tree.Exists(names.folder + "/" + junk)) << junk;
    EXPECT_FALSE(tree.Exists(names.folder + "/" + names.fileInHostileFolder));
    EXPECT_TRUE(tree.Exists(names.folder + "/   "));
    EXPECT_EQ(Differences(before, Outside()), "");
}

TEST(TempTreeRemoval, GoesAnyDepthNeverFollowsALinkNorEntersAMount) {
    TempTree outer;
    outer.File("kept/a.txt", 3);
    outer.File("mounted/b.txt", 3);
    std::string root;
    bool mounted = false;
    {
        TempTree inner(outer.Root());
        root = inner.Root();
        testing::MakeDeepChain(inner, "x", 10000, {1, 9999});
        inner.File("locked/in/c.txt", 3);
        ::chmod(inner.Path("locked/in").c_str(), 0000);
        ::chmod(inner.Path("locked").c_str(), 0500);
        inner.Link("link", outer.Path("kept"));
        inner.Dir("mount");
        mounted = ::mount(outer.Path("mounted").c_str(), inner.Path("mount").c_str(), nullptr,
                          MS_BIND, nullptr) == 0;
    }
    if (mounted) {
        EXPECT_TRUE(outer.Exists("mounted/b.txt"));
        ::umount2((root + "/mount").c_str(), MNT_DETACH);
        ::rmdir((root + "/mount").c_str());
        ::rmdir(root.c_str());
    }
    struct stat st;
    EXPECT_NE(::lstat(root.c_str(), &st), 0) << "removed whole";
    EXPECT_TRUE(outer.Exists("kept/a.txt"));
}

}  // namespace
}  // namespace sweepkin
