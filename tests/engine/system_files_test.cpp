// The installed system's files are kept: its etc/, boot/, usr/ and var/lib/ and every
// path its package manager records, at every level and of every kind, in the main
// pass, the default pass and a plan, while the junk beside them still goes.
#include "engine/system_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/cleanup.h"
#include "engine/summary.h"
#include "tests/engine/cleanup_fixture.h"
#include "tests/support/fake_system.h"
#include "tests/support/mounts.h"

namespace sweepkin {
namespace {

using testing::FakeSystem;
using testing::MakeFakeSystem;

// What a run listed and removed, by full path, and its notes.
class SeenEntries final : public RunObserver {
  public:
    std::set<std::string> listed, removed, failed;
    std::string notes;

    void Started() override {}
    void Progress(int, std::string_view) override {}
    void DefaultLocationsDone() override {}
    void OpenLog(const std::string&) override {}
    void Entry(const EntryEvent& event) override {
        const std::string path = std::string(event.directory) + std::string(event.name);
        if (event.status == EntryStatus::Listed) listed.insert(path);
        if (event.status == EntryStatus::Removed) removed.insert(path);
        if (event.status == EntryStatus::Failed) failed.insert(path);
    }
    void Finished(const RunReport& report) override { notes = FormatRunNotes(report); }
};

// The system's file system with the running system's root moved into the test's tree.
class MovedSystemRoot final : public testing::ForwardingFileSystem {
  public:
    std::string root;
    std::string RunningSystemRoot() override { return root; }
};

struct Kinds {
    const char* name;
    bool temporary, unneeded, installation;
};
constexpr Kinds kEveryKinds[] = {{"temporary", true, false, false},
                                 {"unneeded", false, true, false},
                                 {"installation", false, false, true},
                                 {"every kind", true, true, true}};

class SystemFilesTest : public Cleanup {
  protected:
    SystemFilesTest() { values.report = ReportMode::Disabled; }

    RunOutcome RunSeen(FileSystem& with) {
        cancel.Reset();
        seen = SeenEntries{};
        return RunCleanup(FixedOptions(values), seen, cancel, state, with);
    }
    RunOutcome RunSeen() { return RunSeen(fs); }

    void Choose(const Kinds& kinds) {
        values.temporary = kinds.temporary;
        values.unneeded = kinds.unneeded;
        values.installation = kinds.installation;
    }

    // The junk of the chosen kinds, as full paths.
    static std::set<std::string> ChosenJunk(const TempTree& in, const FakeSystem& made,
                                            const Kinds& kinds) {
        std::set<std::string> junk;
        const auto add = [&](bool chosen, const std::vector<std::string>& of) {
            if (chosen)
                for (const std::string& path : of) junk.insert(in.Path(made.root + "/" + path));
        };
        add(kinds.temporary, made.temporary);
        add(kinds.unneeded, made.unneeded);
        add(kinds.installation, made.installation);
        return junk;
    }

    SeenEntries seen;
};

TEST_F(SystemFilesTest, NothingOfTheSystemIsSelectedAtAnyLevelOfAnyKind) {
    for (const Kinds& kinds : kEveryKinds) {
        // Every kind keeps the four folders (one entry each, not entered), and the
        // recorded entries of its names: opt/app/cache.tmp and opt/app/tool.old,
        // srv/x/data.old and the empty var/log/installer.log, srv/pkg_.
        const std::int64_t kept =
            4 + (kinds.temporary ? 1 : 0) + (kinds.unneeded ? 3 : 0) + (kinds.installation ? 1 : 0);
        for (int level = 0; level <= 3; ++level) {
            TempTree own;
            const FakeSystem made = MakeFakeSystem(own, "root");
            values.drive = own.Path("root");
            values.aggressiveness = level;
            Choose(kinds);
            const std::string where = std::string(kinds.name) + ", level " + std::to_string(level);
            ASSERT_EQ(RunSeen(), RunOutcome::Finished) << where;

            const std::set<std::string> junk = ChosenJunk(own, made, kinds);
            EXPECT_EQ(level == 0 ? seen.listed : seen.removed, junk) << where;
            for (const std::string& path : made.system)
                EXPECT_TRUE(own.Exists("root/" + path)) << where << ": " << path;
            for (const std::string& path : junk) {
                struct stat st;
                EXPECT_EQ(::lstat(path.c_str(), &st) == 0, level == 0) << where << ": " << path;
            }
            EXPECT_EQ(state.leftAlone.systemEntries, kept) << where;
            EXPECT_NE(seen.notes.find(std::to_string(kept) +
                                      " entries kept: they belong to the installed system."),
                      std::string::npos)
                << where << seen.notes;
            EXPECT_TRUE(seen.failed.empty()) << where;
        }
    }
}

TEST_F(SystemFilesTest, TheDefaultPassKeepsTheSystemInATemporaryFolder) {
    // TEMP names folders of the drive's system: one with recorded files beside junk,
    // one in usr/ that nothing of is taken; TMP names a recorded folder, emptied.
    const FakeSystem made = MakeFakeSystem(tree, "root");
    values.drive = tree.Path("root");
    values.cleanDefault = true;
    values.aggressiveness = 3;
    values.temporary = values.unneeded = values.installation = false;
    for (const auto& [temp, kept, gone] :
         std::vector<std::tuple<std::string, std::string, std::string>>{
             {"root/opt/app", "root/opt/app/cache.tmp", "root/opt/app/other.tmp"},
             {"root/usr/share/doc", "root/usr/share/doc/pkg/changelog.old", ""},
             {"root/var/lib", "root/var/lib/foo/x.tmp", ""}}) {
        tree.SetEnv("TEMP", tree.Path(temp));
        tree.SetEnv("TMP", tree.Path("root/var/tmp"));
        ASSERT_EQ(RunSeen(), RunOutcome::Finished) << temp;
        EXPECT_TRUE(tree.Exists(kept)) << temp;
        if (!gone.empty()) {
            EXPECT_FALSE(tree.Exists(gone)) << temp;
        }
        EXPECT_TRUE(tree.Exists("root/var/tmp")) << temp;
        EXPECT_FALSE(tree.Exists("root/var/tmp/v.tmp")) << temp;
        EXPECT_GT(state.leftAlone.systemEntries, 4) << temp;
    }
    for (const std::string& path : made.system) EXPECT_TRUE(tree.Exists("root/" + path)) << path;
}

TEST_F(SystemFilesTest, ARunOnAFolderOfASystemMountedElsewhereIsNotGuardedByIt) {
    // Only the running system and a system whose root is the drive count: a run on a
    // folder of another system's tree takes what its names select, records or not.
    const FakeSystem made = MakeFakeSystem(tree, "root");
    values.drive = tree.Path("root/srv");
    values.aggressiveness = 3;
    values.temporary = values.unneeded = values.installation = true;
    ASSERT_EQ(RunSeen(), RunOutcome::Finished);
    EXPECT_FALSE(tree.Exists("root/srv/x/data.old"));
    EXPECT_FALSE(tree.Exists("root/srv/x/unpack_"));
    EXPECT_EQ(state.leftAlone.systemEntries, 0);
    EXPECT_EQ(seen.notes.find("installed system"), std::string::npos);
}

TEST_F(SystemFilesTest, TheRunningSystemIsKeptWhateverFolderTheDriveIs) {
    struct Case {
        std::string drive;  // relative to the tree
        std::vector<std::string> kept, gone;
        std::int64_t systemKept;
    };
    for (const Case& c : std::vector<Case>{
             // Its own root, as a run on "/".
             {"root", {"root/srv/x/data.old", "root/usr/lib/x.tmp"}, {"root/srv/x/unpack_"}, 9},
             // A folder with recorded entries: those stay, the junk beside them goes.
             {"root/srv", {"root/srv/x/data.old", "root/srv/pkg_"}, {"root/srv/x/unpack_"}, 2},
             // A folder in usr/: every entry of it is the system's.
             {"root/usr/share", {"root/usr/share/doc/pkg/changelog.old"}, {}, 1},
             // The same, reached through a link: the drive is what the link leads to.
             {"usr-link", {"root/usr/lib/x.tmp"}, {}, 3},
         }) {
        TempTree own;
        MakeFakeSystem(own, "root");
        // Without os-release the drive is no system of its own: only the records of
        // the running system keep anything.
        ::unlink(own.Path("root/etc/os-release").c_str());
        ::unlink(own.Path("root/usr/lib/os-release").c_str());
        own.Link("usr-link", own.Path("root/usr"));
        MovedSystemRoot moved;
        moved.root = own.Path("root");
        values.drive = own.Path(c.drive);
        values.aggressiveness = 3;
        values.temporary = values.unneeded = values.installation = true;
        ASSERT_EQ(RunSeen(moved), RunOutcome::Finished) << c.drive;
        for (const std::string& path : c.kept)
            EXPECT_TRUE(own.Exists(path)) << c.drive << ": " << path;
        for (const std::string& path : c.gone)
            EXPECT_FALSE(own.Exists(path)) << c.drive << ": " << path;
        EXPECT_EQ(state.leftAlone.systemEntries, c.systemKept) << c.drive;
    }
}

// A bind mount shows a folder of the system under a path of its own: the system is
// told by identity, so a drive that is its folder, or lies in one, keeps what it keeps
// however it was reached.
TEST_F(SystemFilesTest, ABindMountOfTheSystemsFoldersKeepsTheSystem) {
    if (const std::string why = testing::EnterOwnMountNamespace(); !why.empty())
        GTEST_SKIP() << "no mount namespace of our own here: " << why;
    struct Case {
        std::string source;                   // relative to the system's root, bound at "drive"
        std::vector<std::string> kept, gone;  // relative to the system's root
    };
    for (const Case& c : std::vector<Case>{
             {"etc", {"etc/old.bak", "etc/.pwd.lock", "etc/apparmor.d/local/usr.bin.man"}, {}},
             {"usr", {"usr/lib/x.tmp", "usr/include/python3.11/graminit.h"}, {}},
             {"usr/share/doc", {"usr/share/doc/pkg/changelog.old"}, {}},
             {"var/lib/foo", {"var/lib/foo/x.tmp", "var/lib/foo/empty"}, {}},
             // The system's root: its four folders and its records, the junk goes.
             {"", {"usr/lib/x.tmp", "srv/x/data.old", "opt/app/cache.tmp"}, {"srv/x/unpack_"}},
             // A recorded folder: the records through it, the junk beside them goes.
             {"srv", {"srv/x/data.old", "srv/pkg_/data.txt"}, {"srv/x/unpack_", "srv/x/~draft"}},
         }) {
        TempTree own;
        const FakeSystem made = MakeFakeSystem(own, "root");
        // No os-release: only the running system's identity can keep anything.
        ::unlink(own.Path("root/etc/os-release").c_str());
        ::unlink(own.Path("root/usr/lib/os-release").c_str());
        own.Dir("drive");
        testing::Mounts mounts;
        if (const std::string why =
                mounts.Mount(own.Path("root/" + c.source), own.Path("drive"), nullptr, MS_BIND, "");
            !why.empty())
            GTEST_SKIP() << "no bind mount here: " << why;
        MovedSystemRoot moved;
        moved.root = own.Path("root");
        values.drive = own.Path("drive");
        values.aggressiveness = 3;
        values.temporary = values.unneeded = values.installation = true;
        const std::string where = "a bind of root/" + c.source;
        ASSERT_EQ(RunSeen(moved), RunOutcome::Finished) << where;
        for (const std::string& path : c.kept)
            EXPECT_TRUE(own.Exists("root/" + path)) << where << ": " << path;
        for (const std::string& path : c.gone)
            EXPECT_FALSE(own.Exists("root/" + path)) << where << ": " << path;
        for (const std::string& path : made.system)
            if (path != "etc/os-release") {
                EXPECT_TRUE(own.Exists("root/" + path)) << where << ": " << path;
            }
        EXPECT_GT(state.leftAlone.systemEntries, 0) << where;
        EXPECT_TRUE(seen.failed.empty()) << where;
    }
}

TEST_F(SystemFilesTest, AListingOfABindMountOfTheRunningSystemsEtcListsNothing) {
    if (const std::string why = testing::EnterOwnMountNamespace(); !why.empty())
        GTEST_SKIP() << "no mount namespace of our own here: " << why;
    // Read-only, and a listing: nothing of the machine's own /etc can change.
    testing::Mounts mounts;
    if (const std::string why = mounts.BindReadOnly("/etc", tree.Path("drive")); !why.empty())
        GTEST_SKIP() << "no bind mount here: " << why;
    values.aggressiveness = 0;
    values.cleanDefault = false;
    values.temporary = values.unneeded = values.installation = true;
    fs.failTextFiles = 1;
    ASSERT_EQ(RunSeen(), RunOutcome::Finished);
    EXPECT_TRUE(seen.listed.empty());
    EXPECT_EQ(state.listing.entries, 0);
    EXPECT_GT(state.leftAlone.systemEntries, 0);
}

TEST_F(SystemFilesTest, PacmanRecordsAreRead) {
    tree.File("root/usr/lib/os-release", 40);
    tree.File("root/var/lib/pacman/local/ALPM_DB_VERSION", 1);
    tree.File("root/var/lib/pacman/local/app-1.0-1/desc", 1);
    std::ofstream(tree.Path("root/var/lib/pacman/local/app-1.0-1/files"))
        << "%FILES%\nopt/\nopt/pac/\nopt/pac/cache.tmp\nopt/pac/old_\n\n"
           "%BACKUP%\nopt/pac/conf.bak\t0123456789abcdef\n";
    for (const char* path :
         {"opt/pac/cache.tmp", "opt/pac/old_", "opt/pac/conf.bak", "opt/pac/x.tmp"})
        tree.File(std::string("root/") + path, 3);
    values.drive = tree.Path("root");
    values.aggressiveness = 3;
    values.temporary = values.unneeded = values.installation = true;
    ASSERT_EQ(RunSeen(), RunOutcome::Finished);
    EXPECT_TRUE(tree.Exists("root/opt/pac/cache.tmp"));
    EXPECT_TRUE(tree.Exists("root/opt/pac/old_"));
    EXPECT_FALSE(tree.Exists("root/opt/pac/x.tmp"));
    EXPECT_FALSE(tree.Exists("root/opt/pac/conf.bak")) << "a backup line is no record of a file";
    // usr/ and var/lib/, and the two recorded files
    EXPECT_EQ(state.leftAlone.systemEntries, 2 + 2);
    EXPECT_TRUE(seen.failed.empty());
}

TEST_F(SystemFilesTest, RecordsThatCannotBeReadAreCountedAndNeverBlock) {
    // A FIFO would block a reader, and a link could lead anywhere: neither is read.
    MakeFakeSystem(tree, "root");
    tree.Fifo("root/var/lib/dpkg/info/fifo.list");
    tree.Link("root/var/lib/dpkg/info/link.list",
              tree.Path("root/var/lib/dpkg/info/app:amd64.list"));
    values.drive = tree.Path("root");
    values.aggressiveness = 3;
    values.temporary = values.unneeded = values.installation = true;
    ASSERT_EQ(RunSeen(), RunOutcome::Finished);
    EXPECT_EQ(state.failures.unexamined, 2);
    EXPECT_EQ(seen.failed, (std::set<std::string>{tree.Path("root/var/lib/dpkg/info/fifo.list"),
                                                  tree.Path("root/var/lib/dpkg/info/link.list")}));
    EXPECT_TRUE(tree.Exists("root/opt/app/cache.tmp")) << "the other lists were read";
}

TEST_F(SystemFilesTest, AListingOfTheRunningSystemsFolderListsNothing) {
    // Level 0 on the machine's own /usr/share/doc, its log sent to the test's tree.
    values.drive = "/usr/share/doc";
    values.aggressiveness = 0;
    values.cleanDefault = false;
    values.temporary = values.unneeded = values.installation = true;
    fs.failTextFiles = 1;
    struct stat st;
    if (::stat(values.drive.c_str(), &st) != 0) GTEST_SKIP() << "no /usr/share/doc here";
    ASSERT_EQ(RunSeen(), RunOutcome::Finished);
    EXPECT_TRUE(seen.listed.empty());
    EXPECT_EQ(state.listing.entries, 0);
    EXPECT_GT(state.leftAlone.systemEntries, 0);
}

// The system's file system with the in-use scan, the first of the protections a run
// reads beside its main pass, held back until the walk has begun listing: every
// decision that needs the protections then comes while they are still being read.
class LateProtections final : public testing::ForwardingFileSystem {
  public:
    std::vector<FileId> inUse;         // what the scan finds
    std::function<void()> duringScan;  // what happens while it is read
    bool walkBegan = false;            // whether the walk listed before the scan ended

    std::vector<FileId> FilesInUse(const std::function<bool()>&) override {
        std::unique_lock lock(mutex_);
        walkBegan = listed_.wait_for(lock, std::chrono::seconds(10), [this] { return listing_; });
        if (duringScan) duringScan();
        return inUse;
    }
    ListStep NextName(DirHandle d, DirBatch& b, std::string_view& n) override {
        {
            const std::lock_guard lock(mutex_);
            listing_ = true;
        }
        listed_.notify_all();
        return ForwardingFileSystem::NextName(d, b, n);
    }

  private:
    std::mutex mutex_;
    std::condition_variable listed_;
    bool listing_ = false;
};

FileId IdentityOf(const std::string& path) {
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

TEST_F(SystemFilesTest, NothingIsTakenBeforeTheRecordsAndTheFilesInUseAreKnown) {
    const FakeSystem made = MakeFakeSystem(tree, "root");
    tree.File("root/aaa.tmp", 3);  // in use, and met first
    LateProtections late;
    late.inUse = {IdentityOf(tree.Path("root/aaa.tmp"))};
    values.drive = tree.Path("root");
    values.aggressiveness = 3;
    const Kinds every = kEveryKinds[3];
    Choose(every);
    ASSERT_EQ(RunSeen(late), RunOutcome::Finished);
    EXPECT_TRUE(late.walkBegan) << "the walk waited for the protections before it began";
    for (const std::string& path : made.system) EXPECT_TRUE(tree.Exists("root/" + path)) << path;
    EXPECT_TRUE(tree.Exists("root/aaa.tmp"));
    EXPECT_EQ(seen.failed, (std::set<std::string>{tree.Path("root/aaa.tmp")}));
    EXPECT_EQ(seen.removed, ChosenJunk(tree, made, every));
}

TEST_F(SystemFilesTest, RecordsThatCannotBeReadAreSaidWhereNothingIsSelected) {
    MakeFakeSystem(tree, "root");
    tree.Fifo("root/var/lib/dpkg/info/fifo.list");
    LateProtections late;
    values.drive = tree.Path("root");
    values.aggressiveness = 3;
    Choose({"none", false, false, false});
    ASSERT_EQ(RunSeen(late), RunOutcome::Finished);
    EXPECT_EQ(state.failures.unexamined, 1);
    EXPECT_EQ(seen.failed, (std::set<std::string>{tree.Path("root/var/lib/dpkg/info/fifo.list")}));
}

TEST_F(SystemFilesTest, ACancelBeforeTheProtectionsAreKnownTakesNothing) {
    const FakeSystem made = MakeFakeSystem(tree, "root");
    LateProtections late;
    late.duringScan = [this] { cancel.Request(); };
    values.drive = tree.Path("root");
    values.aggressiveness = 3;
    const Kinds every = kEveryKinds[3];
    Choose(every);
    EXPECT_EQ(RunSeen(late), RunOutcome::Cancelled);
    EXPECT_TRUE(seen.removed.empty());
    for (const std::string& path : ChosenJunk(tree, made, every)) {
        struct stat st;
        EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    }
}

TEST(SystemFilesLookup, MatchesWholePathsOnly) {
    testing::TempTree tree;
    tree.File("root/usr/lib/os-release", 1);
    tree.Dir("root/var/lib/dpkg/info");
    std::ofstream(tree.Path("root/var/lib/dpkg/info/a.list")) << "/a/b\n/a/b c\n/a/bb/\n/x\n";
    DirHandle dir;
    EntryStat stat;
    FileSystem& fs = SystemFileSystem();
    ASSERT_FALSE(fs.OpenRoot(tree.Path("root"), dir, stat));
    const OpenDir closer(fs, dir);
    SystemFiles system;
    const std::string root = tree.Path("root") + "/";
    EXPECT_TRUE(system.Load(fs, {{root, dir}}).empty());
    EXPECT_EQ(system.RecordedPaths(), 4u);
    const std::string a = root + "a/";
    EXPECT_TRUE(system.Recorded(a, "b"));
    EXPECT_TRUE(system.Recorded(a, "b c"));
    EXPECT_TRUE(system.Recorded(a, "bb"));
    EXPECT_TRUE(system.Recorded(root, "x"));
    EXPECT_FALSE(system.Recorded(root, "a"));
    for (const char* name : {"", "bc", "b ", "ba", "B"})
        EXPECT_FALSE(system.Recorded(a, name)) << name;
    EXPECT_FALSE(system.Recorded(root + "a/b/", ""));
    EXPECT_TRUE(system.InSystemFolder(root, "usr"));
    EXPECT_TRUE(system.InSystemFolder(root + "var/lib/", "x"));
    for (const char* name : {"us", "usrx", "usr.old", "var"})
        EXPECT_FALSE(system.InSystemFolder(root, name)) << name;
    EXPECT_FALSE(system.InSystemFolder(root + "var/", "libx"));
}

TEST(SystemFilesLookup, TheFoldersAreKnownBeforeTheRecordsAndTheRecordsOnlyOnceRead) {
    testing::TempTree tree;
    tree.File("root/usr/lib/os-release", 1);
    tree.Dir("root/var/lib/dpkg/info");
    std::ofstream(tree.Path("root/var/lib/dpkg/info/a.list")) << "/opt/a\n";
    DirHandle dir;
    EntryStat stat;
    FileSystem& fs = SystemFileSystem();
    ASSERT_FALSE(fs.OpenRoot(tree.Path("root"), dir, stat));
    const OpenDir closer(fs, dir);
    SystemFiles system;
    const std::string root = tree.Path("root") + "/";
    EXPECT_TRUE(system.FindSystems(fs, {{root, dir}}).empty());
    EXPECT_TRUE(system.InSystemFolder(root, "usr"));
    EXPECT_FALSE(system.Recorded(root + "opt/", "a"));
    EXPECT_TRUE(system.ReadRecords(fs).empty());
    EXPECT_TRUE(system.Recorded(root + "opt/", "a"));
    EXPECT_TRUE(system.InSystemFolder(root, "usr"));
}

}  // namespace
}  // namespace sweepkin
