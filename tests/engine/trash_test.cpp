// Runs to the trash and the keep list: what goes to the trash and how the trash looks
// to a file manager, what a run refuses to use as its trash, what never leaves the
// drive, and folders that no run looks into.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/keep_list.h"
#include "engine/trash.h"
#include "tests/engine/cleanup_fixture.h"

namespace sweepkin {
namespace {

const std::string kTrash = ".Trash-" + std::to_string(::getuid());

TEST(KeepPatterns, MatchFullPathsByTheirRules) {
    const struct {
        const char* pattern;
        const char* path;
        bool matches;
    } cases[] = {
        // Plain paths match themselves only, byte for byte.
        {"/var/lib/dpkg", "/var/lib/dpkg", true},
        {"/var/lib/dpkg", "/var/lib/dpkg/status", false},
        {"/var/lib/dpkg", "/var/lib/dpkg2", false},
        {"/var/lib/dpkg", "/srv/var/lib/dpkg", false},
        {"/var/lib/dpkg", "/VAR/lib/dpkg", false},
        // "*" and "?" stay within one name.
        {"/home/*/keep", "/home/ann/keep", true},
        {"/home/*/keep", "/home/ann/x/keep", false},
        {"/srv/*.db", "/srv/a.b.db", true},
        {"/srv/*.db", "/srv/a/b.db", false},
        {"/srv/?.db", "/srv/a.db", true},
        {"/srv/?.db", "/srv/ab.db", false},
        {"/srv/?", "/srv//", false},
        // "**" crosses folders, and matches none too.
        {"**/.git", "/home/ann/src/.git", true},
        {"**/.git", "/.git", true},
        {"**/.git", "/home/ann/.gitignore", false},
        {"**/.git", "/home/ann/.git/objects", false},
        {"/home/**/cache", "/home/cache", true},
        {"/home/**/cache", "/homecache", false},
        {"/home/**/cache", "/home/a/b/c/cache", true},
        {"/home/**", "/home/a/b", true},
        {"**/*.keep", "/a/b/c.keep", true},
        {"**/*.keep", "/a/b.keep/c", false},
        {"/a/*/**/z", "/a/b/z", true},
        {"/a/*/**/z", "/a/z", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchesKeepPattern(c.pattern, c.path), c.matches) << c.pattern << " " << c.path;

    // A pattern too long for the matcher's stack buffer: a run of stars is one "**".
    for (const auto& c : cases)
        EXPECT_EQ(MatchesKeepPattern(std::string(600, '*') + c.pattern, c.path),
                  MatchesKeepPattern(std::string("**") + c.pattern, c.path))
            << c.pattern << " " << c.path;

    const KeepList keep({"/srv/data/", "**/.git"});
    std::string joined;
    EXPECT_TRUE(keep.Matches("/srv/", "data", joined));
    EXPECT_TRUE(keep.Matches("/home/a/", ".git", joined));
    EXPECT_FALSE(keep.Matches("/srv/", "data2", joined));
    EXPECT_EQ(keep.CoveringPattern("/srv/data/x/y.tmp"), "/srv/data");
    EXPECT_EQ(keep.CoveringPattern("/home/a/.git/index"), "**/.git");
    EXPECT_EQ(keep.CoveringPattern("/home/a/git/index"), "");

    EXPECT_EQ(KeepPatternProblem("/x"), "");
    EXPECT_EQ(KeepPatternProblem("**/x"), "");
    EXPECT_NE(KeepPatternProblem(".git"), "");
    EXPECT_NE(KeepPatternProblem(""), "");
}

// Patterns of many "**" and "*" take time in proportion to pattern and path, not
// exponential in the stars: a run over a deep tree answers Cancel whatever the list.
TEST(KeepPatterns, ManyStarsMatchInPolynomialTime) {
    std::string path;
    for (int level = 0; level < 200; ++level) path += "/folder" + std::to_string(level) + "a";
    std::string nearMiss, hit;
    for (int segment = 0; segment < 30; ++segment) nearMiss += "/**/*a*";
    hit = nearMiss;
    nearMiss += "/x";
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(MatchesKeepPattern(hit, path));
    EXPECT_FALSE(MatchesKeepPattern(nearMiss, path));
    EXPECT_FALSE(MatchesKeepPattern(nearMiss + std::string(600, '*'), path));
    const auto took = std::chrono::steady_clock::now() - start;
#if defined(NDEBUG) && !defined(__SANITIZE_THREAD__) && !defined(__SANITIZE_ADDRESS__)
    EXPECT_LT(took, std::chrono::milliseconds(100));
#else
    (void)took;  // an unoptimised or instrumented build measures the tools, not the matcher
#endif
}

// The system's file system, noting every folder opened and every name statted.
class WatchingFileSystem final : public testing::ForwardingFileSystem {
  public:
    std::vector<std::string> seen;  // read once the run is over
    bool crossDevice = false;       // every move fails as across file systems

    std::error_code OpenBeneath(DirHandle r, const char* p, DirHandle& d) override {
        Note(p);
        return fs_.OpenBeneath(r, p, d);
    }
    std::error_code Stat(DirHandle d, const char* n, EntryStat& s) override {
        Note(n);
        return fs_.Stat(d, n, s);
    }
    std::error_code MoveEntry(DirHandle f, const char* n, const EntryStat& e, DirHandle t,
                              const char* m) override {
        if (crossDevice) return std::make_error_code(std::errc::cross_device_link);
        return fs_.MoveEntry(f, n, e, t, m);
    }

  private:
    // The walk and its read-ahead both open and stat.
    void Note(const char* name) {
        const std::lock_guard lock(mutex_);
        seen.emplace_back(name);
    }
    std::mutex mutex_;
};

class Trash : public Cleanup {
  protected:
    Trash() {
        values.toTrash = true;
        values.unneeded = true;
        values.report = ReportMode::Disabled;
    }
    using Cleanup::Run;
    RunOutcome Run(FileSystem& with) {
        cancel.Reset();
        return RunCleanup(FixedOptions(values), display, cancel, state, with);
    }
    std::string Info(const std::string& name) const {
        return tree.Read("drive/" + kTrash + "/info/" + name + ".trashinfo");
    }
};

// The info files are what the FreeDesktop trash specification asks for, so that a file
// manager lists the entries with their old places; equal names get names of their own.
TEST_F(Trash, EntriesGoToTheDriveTrashWithInfoFilesInTheSpecifiedFormat) {
    tree.File("drive/a.tmp", 5);
    tree.File("drive/sub/a.tmp", 6);
    tree.File("drive/my file \xC3\xA9%.bak", 7);
    tree.Dir("drive/empty.tmp");
    tree.File("drive/full.tmp/inner.txt", 1);
    tree.File("drive/keep.txt", 1);
    values.report = ReportMode::Create;
    ASSERT_EQ(Run(), RunOutcome::Finished);

    EXPECT_EQ(state.counts.cleanedFiles, 4);
    EXPECT_EQ(state.trash.entries, 4);
    EXPECT_EQ(ModeOf(tree.Path("drive/" + kTrash)), 0700u);
    std::set<std::string> paths;
    const std::regex format(
        "\\[Trash "
        "Info\\]\nPath=([^\n]+)\nDeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\n");
    for (const char* name : {"a.tmp", "a.tmp.2", "my file \xC3\xA9%.bak", "empty.tmp"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(tree.Exists("drive/" + kTrash + "/files/" + name));
        std::smatch match;
        const std::string info = Info(name);
        ASSERT_TRUE(std::regex_match(info, match, format)) << info;
        paths.insert(match[1]);
    }
    EXPECT_EQ(paths, (std::set<std::string>{"a.tmp", "sub/a.tmp", "my%20file%20%C3%A9%25.bak",
                                            "empty.tmp"}));
    // A folder goes only when empty; the one that holds entries stays, as with removal.
    EXPECT_TRUE(tree.Exists("drive/full.tmp/inner.txt"));
    EXPECT_TRUE(tree.Exists("drive/keep.txt"));
    EXPECT_NE(display.instructions.find("4 entries were moved to the trash at " +
                                        tree.Path("drive/" + kTrash)),
              std::string::npos)
        << display.instructions;
    EXPECT_NE(Log().find("Trashed "), std::string::npos);

    // A second run leaves what is in the trash alone: a run never moves the trash into
    // itself, nor walks it.
    tree.File("drive/b.tmp", 1);
    WatchingFileSystem watching;
    ASSERT_EQ(Run(watching), RunOutcome::Finished);
    EXPECT_EQ(state.trash.entries, 1);
    for (const std::string& seen : watching.seen)
        EXPECT_FALSE(seen.starts_with(kTrash + "/")) << seen;
    EXPECT_TRUE(tree.Exists("drive/" + kTrash + "/files/a.tmp"));
}

// A trash someone else planted is never used: nothing moves, nothing is removed, and
// the summary says why.
TEST_F(Trash, PlantedTrashIsRefusedAndNothingIsRemoved) {
    const struct {
        const char* what;
        std::function<void(TempTree&)> plant;
        std::string says;
    } cases[] = {
        {"link", [](TempTree& t) { t.Link("drive/" + kTrash, t.Dir("elsewhere")); },
         "a link or no folder"},
        {"file", [](TempTree& t) { t.File("drive/" + kTrash, 1); }, "a link or no folder"},
        {"another's",
         [](TempTree& t) {
             t.Dir("drive/" + kTrash);
             ::chmod(t.Path("drive/" + kTrash).c_str(), 0700);
             ASSERT_EQ(::chown(t.Path("drive/" + kTrash).c_str(), ::getuid() + 4242, -1), 0);
         },
         "belongs to another user"},
        {"open to all",
         [](TempTree& t) {
             t.Dir("drive/" + kTrash);
             ::chmod(t.Path("drive/" + kTrash).c_str(), 0777);
         },
         "open to other users"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempTree own;
        own.Dir("drive");
        values.drive = own.Path("drive");
        c.plant(own);
        own.File("drive/a.tmp", 3);
        EXPECT_EQ(Run(), RunOutcome::Incomplete);
        EXPECT_TRUE(own.Exists("drive/a.tmp"));
        EXPECT_EQ(state.counts.cleanedFiles, 0);
        EXPECT_FALSE(own.Exists("elsewhere/files"));
        EXPECT_NE(display.instructions.find("could not be used (" + c.says +
                                            "): nothing was moved to it or removed"),
                  std::string::npos)
            << display.instructions;
    }
}

// A system with a Recycle Bin of its own (Windows) takes the run's entries there, after
// the run's checks (a folder only when empty), and the summary says so; where the
// drive's bin cannot be used, nothing moves or is removed. No trash folder is made.
TEST_F(Trash, TheSystemsRecycleBinTakesTheEntriesInsteadOfATrashFolder) {
    struct Recorded {
        std::string name;
        FileId id;
    };
    class Bin final : public RecycleBin {
      public:
        explicit Bin(std::vector<Recorded>& taken) : taken_(taken) {}
        std::error_code Recycle(DirHandle, const char* name, const EntryStat& expected,
                                std::string& recycledAs) override {
            taken_.push_back({name, {expected.device, expected.inode}});
            recycledAs = std::string("bin/") + name;
            return {};
        }

      private:
        std::vector<Recorded>& taken_;
    };
    class WithBin final : public testing::ForwardingFileSystem {
      public:
        std::error_code refusal;
        std::vector<Recorded> taken;
        std::error_code OpenRecycleBin(const std::string&,
                                       std::unique_ptr<RecycleBin>& bin) override {
            if (refusal) return refusal;
            bin = std::make_unique<Bin>(taken);
            return {};
        }
        bool HasRecycleBin() const override { return true; }
    };
    tree.File("drive/a.tmp", 5);
    tree.Dir("drive/empty.tmp");
    tree.File("drive/full.tmp/inner.txt", 1);
    struct stat st;
    ASSERT_EQ(::stat(tree.Path("drive/a.tmp").c_str(), &st), 0);
    const FileId a{st.st_dev, st.st_ino};
    values.trashDays = 7;
    WithBin fs;
    ASSERT_EQ(Run(fs), RunOutcome::Finished);
    std::set<std::string> names;
    for (const Recorded& r : fs.taken) names.insert(r.name);
    EXPECT_EQ(names, (std::set<std::string>{"a.tmp", "empty.tmp"}));
    EXPECT_TRUE(std::any_of(fs.taken.begin(), fs.taken.end(),
                            [&](const Recorded& r) { return r.name == "a.tmp" && r.id == a; }));
    EXPECT_TRUE(state.trash.recycleBin);
    EXPECT_FALSE(tree.Exists("drive/" + kTrash));
    EXPECT_NE(display.instructions.find("2 entries were moved to the Recycle Bin of " +
                                        tree.Path("drive")),
              std::string::npos)
        << display.instructions;
    EXPECT_NE(display.instructions.find("The space is freed when the Recycle Bin is emptied: a "
                                        "later run with the default locations empties from it "
                                        "what went there more than 7 days before."),
              std::string::npos)
        << display.instructions;

    fs.taken.clear();
    fs.refusal = Refusal::NotRecycled;
    EXPECT_EQ(Run(fs), RunOutcome::Incomplete);
    EXPECT_TRUE(fs.taken.empty());
    EXPECT_TRUE(tree.Exists("drive/a.tmp"));
    EXPECT_NE(display.instructions.find("The Recycle Bin of " + tree.Path("drive")),
              std::string::npos)
        << display.instructions;
    EXPECT_NE(display.instructions.find("nothing was moved to it or removed"), std::string::npos);
}

// Nothing is copied, ever: a move the system refuses across file systems is a failure
// counted and said, and the entry stays where it was. A trash that is another file
// system mounted in its place is refused as a whole.
TEST_F(Trash, NothingCrossesAFileSystem) {
    tree.File("drive/a.tmp", 3);
    WatchingFileSystem crossing;
    crossing.crossDevice = true;
    EXPECT_EQ(Run(crossing), RunOutcome::Finished);
    EXPECT_TRUE(tree.Exists("drive/a.tmp"));
    EXPECT_EQ(state.counts.cleanedFiles, 0);
    EXPECT_EQ(state.failures.notRemoved, 1);
    EXPECT_FALSE(tree.Exists("drive/" + kTrash + "/files/a.tmp"));
    EXPECT_FALSE(tree.Exists("drive/" + kTrash + "/info/a.tmp.trashinfo"));
    EXPECT_NE(display.instructions.find("1 removal failed"), std::string::npos);
    EXPECT_NE(display.instructions.find("Invalid cross-device link"), std::string::npos)
        << display.instructions;

    const std::string mountPoint = tree.Dir("drive/" + kTrash);
    ::chmod(mountPoint.c_str(), 0700);
    if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "mode=0700") != 0)
        GTEST_SKIP() << "no tmpfs mount here: " << std::strerror(errno);
    EXPECT_EQ(Run(), RunOutcome::Incomplete);
    ::umount2(mountPoint.c_str(), MNT_DETACH);
    EXPECT_TRUE(tree.Exists("drive/a.tmp"));
    EXPECT_NE(display.instructions.find("could not be used (Invalid cross-device link)"),
              std::string::npos)
        << display.instructions;
}

// A kept folder is passed over whole at every level, its contents never opened or
// statted; a kept name is never selected; a plan cannot reach into a kept folder.
TEST_F(Trash, KeptFoldersAreNeverLookedIntoAtAnyLevel) {
    values.keep = {"**/.git", tree.Path("drive/data"), "**/*.keep.tmp"};
    for (int level = 0; level <= 3; ++level) {
        for (const bool toTrash : {false, true}) {
            SCOPED_TRACE(std::to_string(level) + (toTrash ? " to the trash" : ""));
            tree.File("drive/src/.git/index.lock", 0);
            tree.File("drive/src/.git/objects/x.tmp", 1);
            tree.File("drive/data/y.tmp", 1);
            tree.File("drive/z.keep.tmp", 1);
            tree.File("drive/go.tmp", 1);
            values.aggressiveness = level;
            values.toTrash = toTrash;
            WatchingFileSystem watching;
            Run(watching);
            for (const std::string& seen : watching.seen) {
                EXPECT_EQ(seen.find(".git/"), std::string::npos) << seen;
                EXPECT_EQ(seen.find("data/"), std::string::npos) << seen;
                EXPECT_NE(seen, "index.lock");
                EXPECT_NE(seen, "y.tmp");
            }
            EXPECT_TRUE(tree.Exists("drive/z.keep.tmp"));
            EXPECT_EQ(tree.Exists("drive/go.tmp"), level == 0);
        }
    }

    // A plan is no way round the list.
    struct OnePlan final : PlanSource {
        std::vector<PlannedEntry> entries;
        bool Next(PlannedEntry& entry) override {
            if (entries.empty()) return false;
            entry = entries.back();
            entries.pop_back();
            return true;
        }
        std::string Error() const override { return {}; }
    } plan;
    for (const char* path : {"drive/src/.git/objects/x.tmp", "drive/z.keep.tmp"}) {
        struct stat st;
        ASSERT_EQ(::lstat(tree.Path(path).c_str(), &st), 0);
        plan.entries.push_back(
            {tree.Path(path), st.st_size, st.st_dev, st.st_ino, st.st_mtim.tv_sec});
    }
    values.aggressiveness = 3;
    ApplyPlan(FixedOptions(values), plan, display, cancel, state, fs);
    EXPECT_EQ(state.plan.kept, 2);
    EXPECT_TRUE(tree.Exists("drive/src/.git/objects/x.tmp"));
    EXPECT_TRUE(tree.Exists("drive/z.keep.tmp"));
    EXPECT_NE(display.instructions.find("2 listed entries are on the keep list"),
              std::string::npos);

    // The root itself in a kept folder: the main pass touches nothing.
    values.keep = {tree.Path("drive")};
    values.aggressiveness = 3;
    tree.File("drive/go.tmp", 1);
    Run();
    EXPECT_TRUE(tree.Exists("drive/go.tmp"));
    EXPECT_NE(display.instructions.find("nothing beneath it was touched"), std::string::npos);
}

}  // namespace
}  // namespace sweepkin
