// See before you clean: what a listing run adds up to, what a removing run freed as
// the drive counts it, and a clean-up that removes exactly what a listing listed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "engine/summary.h"
#include "tests/engine/cleanup_fixture.h"
#include "tests/engine/plans.h"

namespace sweepkin {
namespace {

class Plans : public Cleanup {
  protected:
    Plans() {
        values.temporary = true;
        values.unneeded = true;
    }
    std::vector<PlannedEntry> Listing() {
        values.aggressiveness = 0;
        ListingRecorder recorder;
        cancel.Reset();
        EXPECT_EQ(RunCleanup(FixedOptions(values), recorder, cancel, state, fs),
                  RunOutcome::Finished);
        return recorder.listed;
    }
    RunOutcome Apply(std::vector<PlannedEntry> plan, int level, std::string error = {}) {
        values.aggressiveness = level;
        VectorPlan source(std::move(plan), std::move(error));
        cancel.Reset();
        return ApplyPlan(FixedOptions(values), source, display, cancel, state, fs);
    }
    bool NoteSays(const std::string& text) const {
        return display.instructions.find(text) != std::string::npos;
    }
};

TEST_F(Plans, ListingNoteAddsUpWhatItListed) {
    tree.File("drive/a.tmp", 3000);
    tree.File("drive/sub/b.bak", 5000, 0444);
    tree.File("drive/empty", 0);
    tree.File("drive/kept.txt", 9000);
    values.aggressiveness = 0;
    Run();
    EXPECT_EQ(state.listing.entries, 3);
    EXPECT_TRUE(
        NoteSays("The listing holds 3 entries, 7 KBytes (7.8 KiB) in all; 1 of them is "
                 "read-only (a level 2 run keeps those)."))
        << display.instructions;

    values.aggressiveness = 2;
    Run();
    EXPECT_FALSE(NoteSays("The listing holds"));
}

TEST_F(Plans, FreedSpaceIsMeasuredOnTheDrive) {
    if (::geteuid() != 0 ||
        ::mount("tmpfs", tree.Path("drive").c_str(), "tmpfs", 0, "size=16m") != 0)
        GTEST_SKIP() << "mounting a drive of its own is not permitted here";
    // Written in full, so the drive counts every block; then a sparse one it hardly counts.
    {
        const int fd = ::open(tree.Path("drive/full.tmp").c_str(), O_WRONLY | O_CREAT, 0644);
        const std::string block(1 << 20, 'x');
        for (int i = 0; i < 4; ++i) ASSERT_EQ(::write(fd, block.data(), block.size()), 1 << 20);
        ::close(fd);
    }
    tree.File("drive/sparse.tmp", 64 << 20);
    values.aggressiveness = 2;
    values.report = ReportMode::Disabled;
    Run();
    ::umount2(tree.Path("drive").c_str(), MNT_DETACH);
    EXPECT_EQ(state.counts.bytesFreed, (4 << 20) + (64 << 20));
    ASSERT_GE(state.measured.usedKBytesBefore, 0);
    const std::int64_t measured = state.measured.usedKBytesBefore - state.measured.usedKBytesAfter;
    EXPECT_GE(measured, 4096 - 8) << "the log's own page may stay";
    EXPECT_LE(measured, 4096 + 8);
    EXPECT_TRUE(NoteSays("KBytes freed as measured on the drive: " + std::to_string(measured)));
}

TEST_F(Plans, ApplyRemovesOnlyWhatIsStillAsListed) {
    for (const char* name : {"same.tmp", "replaced.tmp", "grown.tmp", "gone.tmp", "linked.tmp"})
        tree.File(std::string("drive/") + name, 10);
    tree.File("drive/sub/deep.bak", 10);
    tree.File("outside/victim.tmp", 10);
    const std::vector<PlannedEntry> plan = Listing();
    ASSERT_EQ(plan.size(), 6u);

    // The drive changes between the listing and the clean-up.
    ::unlink(tree.Path("drive/replaced.tmp").c_str());
    tree.File("drive/replaced.tmp", 10);
    tree.File("drive/grown.tmp", 20);
    ::unlink(tree.Path("drive/gone.tmp").c_str());
    ::unlink(tree.Path("drive/linked.tmp").c_str());
    tree.Link("drive/linked.tmp", tree.Path("outside/victim.tmp"));
    tree.File("drive/new.tmp", 10);

    EXPECT_EQ(Apply(plan, 2), RunOutcome::Finished);
    EXPECT_FALSE(tree.Exists("drive/same.tmp"));
    EXPECT_FALSE(tree.Exists("drive/sub/deep.bak"));
    for (const char* kept : {"drive/replaced.tmp", "drive/grown.tmp", "drive/linked.tmp",
                             "drive/new.tmp", "outside/victim.tmp"})
        EXPECT_TRUE(tree.Exists(kept)) << kept;
    EXPECT_EQ(state.counts.cleanedFiles, 2);
    EXPECT_EQ(state.plan.changed, 3);
    EXPECT_EQ(state.plan.gone, 1);
    EXPECT_TRUE(
        NoteSays("3 listed entries had changed since the listing and 1 was gone: they "
                 "were left alone."));
    EXPECT_EQ(display.skipped.size(), 4u);
}

TEST_F(Plans, ApplyRefusesWhatTheRunWouldNotSelectOrThatLiesOutsideTheDrive) {
    tree.File("drive/a.tmp", 10);
    tree.File("drive/b.bak", 10);
    tree.File("outside/victim.tmp", 10);
    std::vector<PlannedEntry> plan = Listing();
    ASSERT_EQ(plan.size(), 2u);
    // Paths that climb or leave the drive, given as a forged plan would give them.
    PlannedEntry forged = plan[0];
    for (const std::string& path :
         {tree.Path("outside/victim.tmp"), tree.Path("drive/../outside/victim.tmp"),
          tree.Path("drive//a.tmp"), tree.Path("drive/"), std::string("relative.tmp")}) {
        forged.path = path;
        plan.push_back(forged);
    }
    values.unneeded = false;  // b.bak is no longer of a chosen kind
    EXPECT_EQ(Apply(plan, 3), RunOutcome::Finished);
    EXPECT_FALSE(tree.Exists("drive/a.tmp"));
    EXPECT_TRUE(tree.Exists("drive/b.bak"));
    EXPECT_TRUE(tree.Exists("outside/victim.tmp"));
    EXPECT_EQ(state.counts.cleanedFiles, 1);
    EXPECT_EQ(state.plan.changed, 5);
    EXPECT_EQ(state.plan.notSelected, 1);
    EXPECT_TRUE(NoteSays("1 listed entry is not of the listing's kinds: left alone."));
}

TEST_F(Plans, ApplyLeavesTheInstalledSystemAlone) {
    tree.File("drive/opt/app/cache.tmp", 10);
    tree.File("drive/usr/lib/x.tmp", 10);
    tree.File("drive/a.tmp", 10);
    const std::vector<PlannedEntry> plan = Listing();
    ASSERT_EQ(plan.size(), 3u);
    // Between the listing and the clean-up the drive became a system's root and a
    // package recorded one of the listed files as its own.
    tree.File("drive/etc/os-release", 10);
    tree.Dir("drive/var/lib/dpkg/info");
    std::ofstream(tree.Path("drive/var/lib/dpkg/info/app.list")) << "/opt\n/opt/app/cache.tmp\n";

    EXPECT_EQ(Apply(plan, 3), RunOutcome::Finished);
    EXPECT_TRUE(tree.Exists("drive/opt/app/cache.tmp"));
    EXPECT_TRUE(tree.Exists("drive/usr/lib/x.tmp"));
    EXPECT_FALSE(tree.Exists("drive/a.tmp"));
    EXPECT_EQ(state.leftAlone.systemEntries, 2);
    EXPECT_EQ(state.plan.kept + state.plan.changed + state.plan.gone, 0);
    std::vector<std::string> skipped = display.skipped;
    std::sort(skipped.begin(), skipped.end());
    EXPECT_EQ(skipped,
              (std::vector<std::string>{
                  tree.Path("drive/opt/app/cache.tmp") + ": belongs to the installed system",
                  tree.Path("drive/usr/lib/x.tmp") + ": belongs to the installed system"}));
    EXPECT_TRUE(NoteSays("2 entries kept: they belong to the installed system."));
}

TEST_F(Plans, ApplyProgressRunsAgainstWhatThePlanAddsUpTo) {
    for (int i = 0; i < 4; ++i) tree.File("drive/f" + std::to_string(i) + ".tmp", 2048);
    const std::vector<PlannedEntry> plan = Listing();
    EXPECT_EQ(Apply(plan, 2), RunOutcome::Finished);
    EXPECT_EQ(state.counts.usedKBytes, 8);
    EXPECT_EQ(display.percents, (std::vector<int>{25, 50, 75, 100}));
}

TEST_F(Plans, PlanThatCannotBeReadToItsEndMakesTheRunIncomplete) {
    tree.File("drive/a.tmp", 10);
    const std::vector<PlannedEntry> plan = Listing();
    EXPECT_EQ(Apply(plan, 2, "line 3: not JSON"), RunOutcome::Incomplete);
    EXPECT_FALSE(tree.Exists("drive/a.tmp"));
    EXPECT_TRUE(NoteSays("The plan could not be read to its end (line 3: not JSON)"));
}

}  // namespace
}  // namespace sweepkin
