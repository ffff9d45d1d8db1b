// "The same file system" is the same mount: a drive on a stacked file system, whose
// files show the device of the layer beneath, is cleaned like any other, while a mount
// inside it stays out.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "engine/file_system.h"
#include "tests/engine/cleanup_fixture.h"
#include "tests/engine/plans.h"
#include "tests/support/mounts.h"

namespace sweepkin {
namespace {

using testing::Mounts;

constexpr std::uint64_t kNone = EntryStat::kNoMount;

EntryStat StatOf(EntryType type, std::uint64_t device, std::uint64_t mount) {
    EntryStat stat;
    stat.type = type;
    stat.device = device;
    stat.mount = mount;
    return stat;
}

TEST(SameMount, MountIdsDecideWhereBothHaveOneAndDevicesElsewhere) {
    struct Case {
        const char* what;
        EntryType type;
        std::uint64_t device, mount;  // of the entry
        std::uint64_t rootDevice, rootMount;
        bool same;
    };
    const Case cases[] = {
        {"a file on overlayfs shows the lower layer's device", EntryType::File, 8, 40, 50, 40,
         true},
        {"a link there too", EntryType::Symlink, 8, 40, 50, 40, true},
        {"a bind mount of the same file system", EntryType::File, 50, 41, 50, 40, false},
        {"a bind-mounted folder", EntryType::Directory, 50, 41, 50, 40, false},
        {"a folder of the drive", EntryType::Directory, 50, 40, 50, 40, true},
        {"a folder with a device of its own (btrfs subvolume)", EntryType::Directory, 51, 40, 50,
         40, false},
        {"no mount ID for the entry, same device", EntryType::File, 50, kNone, 50, 40, true},
        {"no mount ID for the entry, other device", EntryType::File, 8, kNone, 50, 40, false},
        {"no mount ID for the root, same device", EntryType::File, 50, 41, 50, kNone, true},
        {"no mount ID for the root, other device", EntryType::File, 8, 40, 50, kNone, false},
        {"no mount IDs, other device", EntryType::Directory, 8, kNone, 50, kNone, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SameMount(StatOf(c.type, c.device, c.mount),
                            StatOf(EntryType::Directory, c.rootDevice, c.rootMount)),
                  c.same)
            << c.what;
}

dev_t DeviceOf(const std::string& path) {
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st.st_dev;
}

// The drive is an overlay, mounted as containers and live systems mount one: the
// upper layer on a tmpfs of its own, the lower on the test's file system, no xino.
class OverlayDrive : public Cleanup {
  protected:
    void SetUp() override {
        tree.File("lower/a.tmp", 5);
        tree.File("lower/sub/c.tmp", 7);
        tree.File("lower/keep.txt", 3);
        tree.File("lower/ro.tmp", 3, 0444);  // its mode changes on the upper layer
        tree.File("lower/bound.tmp", 1);     // where a file from outside is mounted
        tree.Dir("lower/shelf");             // and a folder
        tree.File("outside/held.tmp", 11);
        tree.File("outside/shelf/d.tmp", 13);
        tree.Dir("upperfs");
        if (const std::string why =
                mounts.Mount("sweepkin-test", tree.Path("upperfs"), "tmpfs", 0, "size=8m");
            !why.empty())
            GTEST_SKIP() << "no tmpfs mount here: " << why;
        tree.File("upperfs/upper/b.bak", 9);
        tree.Dir("upperfs/work");
        const std::string layers = "lowerdir=" + tree.Path("lower") +
                                   ",upperdir=" + tree.Path("upperfs/upper") +
                                   ",workdir=" + tree.Path("upperfs/work");
        std::string why =
            mounts.Mount("overlay", tree.Path("drive"), "overlay", 0, layers + ",xino=off");
        if (!why.empty() &&
            !mounts.Mount("overlay", tree.Path("drive"), "overlay", 0, layers).empty())
            GTEST_SKIP() << "no overlay mount here: " << why;
        if (const std::string why =
                mounts.Mount(tree.Path("outside/held.tmp"), tree.Path("drive/bound.tmp"), nullptr,
                             MS_BIND, "") +
                mounts.Mount(tree.Path("outside/shelf"), tree.Path("drive/shelf"), nullptr, MS_BIND,
                             "");
            !why.empty())
            GTEST_SKIP() << "no bind mount on the overlay: " << why;
        values.temporary = true;
        values.unneeded = true;
        values.cleanDefault = false;
    }

    void ExpectJunkGoneAndTheRestKept() const {
        for (const char* junk : {"drive/a.tmp", "drive/ro.tmp", "drive/b.bak", "drive/sub/c.tmp"})
            EXPECT_FALSE(tree.Exists(junk)) << junk;
        EXPECT_TRUE(tree.Exists("drive/keep.txt"));
        EXPECT_TRUE(tree.Exists("drive/sub"));
        // The mounts inside the drive, and what they show, are as they were.
        EXPECT_TRUE(tree.Exists("drive/bound.tmp"));
        EXPECT_EQ(tree.Read("outside/held.tmp").size(), 11u);
        EXPECT_TRUE(tree.Exists("drive/shelf/d.tmp"));
        EXPECT_EQ(tree.Read("outside/shelf/d.tmp").size(), 13u);
        EXPECT_TRUE(tree.Exists("lower/bound.tmp"));
    }

    Mounts mounts;
};

TEST_F(OverlayDrive, FilesShowingTheLowerLayersDeviceAreCleanedButMountsInsideStayOut) {
    // What makes the overlay a test at all: a device comparison would take these
    // files for another file system's.
    ASSERT_NE(DeviceOf(tree.Path("drive/a.tmp")), DeviceOf(tree.Path("drive")));
    ASSERT_NE(DeviceOf(tree.Path("drive/b.bak")), DeviceOf(tree.Path("drive")));

    values.aggressiveness = 0;
    EXPECT_EQ(Run(), RunOutcome::Finished);
    EXPECT_EQ(state.listing.entries, 4) << "a.tmp, ro.tmp, b.bak and sub/c.tmp";
    EXPECT_FALSE(state.failures.Any());

    values.aggressiveness = 1;
    EXPECT_EQ(Run(), RunOutcome::Finished);
    EXPECT_EQ(state.counts.cleanedFiles, 4);
    EXPECT_FALSE(state.failures.Any());
    ExpectJunkGoneAndTheRestKept();
}

TEST_F(OverlayDrive, JunkGoesToTheTrashOnTheOverlay) {
    values.toTrash = true;
    values.aggressiveness = 1;
    EXPECT_EQ(Run(), RunOutcome::Finished);
    EXPECT_EQ(state.trash.entries, 4);
    EXPECT_FALSE(state.failures.Any());
    EXPECT_EQ(state.trash.error, "");
    ExpectJunkGoneAndTheRestKept();
    const std::string files = "drive/.Trash-" + std::to_string(::getuid()) + "/files/";
    for (const char* junk : {"a.tmp", "ro.tmp", "b.bak", "c.tmp"})
        EXPECT_TRUE(tree.Exists(files + junk)) << junk;
}

// A listing's plan is applied on the overlay too; a plan that names a mount inside it
// (a plan is a file anyone may have written) does not reach it.
TEST_F(OverlayDrive, PlanIsAppliedOnTheOverlayButNotToAMountInside) {
    values.aggressiveness = 0;
    ListingRecorder recorder;
    ASSERT_EQ(RunCleanup(FixedOptions(values), recorder, cancel, state, fs), RunOutcome::Finished);
    std::vector<PlannedEntry> plan = recorder.listed;
    ASSERT_EQ(plan.size(), 4u);
    for (const char* mounted : {"drive/bound.tmp", "drive/shelf/d.tmp"}) {
        struct stat st {};
        ASSERT_EQ(::lstat(tree.Path(mounted).c_str(), &st), 0) << mounted;
        plan.push_back({tree.Path(mounted), st.st_size, st.st_dev, st.st_ino, st.st_mtim.tv_sec});
    }

    values.aggressiveness = 1;
    VectorPlan source(std::move(plan));
    EXPECT_EQ(ApplyPlan(FixedOptions(values), source, display, cancel, state, fs),
              RunOutcome::Finished);
    EXPECT_EQ(state.counts.cleanedFiles, 4);
    ExpectJunkGoneAndTheRestKept();
}

}  // namespace
}  // namespace sweepkin
