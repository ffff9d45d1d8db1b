// What the tools in a user's home record as theirs is never selected: files git
// tracks, what npm and pip installed, a venv, a LevelDB store, an SQLite journal,
// applications' empty state files. At every removing level and in a plan, while the
// plain junk beside them still goes, and a record that cannot be read keeps all it
// could have named.
#include "engine/tool_records.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/cleanup.h"
#include "engine/package_records.h"
#include "engine/summary.h"
#include "tests/engine/cleanup_fixture.h"
#include "tests/engine/plans.h"

namespace sweepkin {
namespace {

// A developer's home in miniature: `kept` are what the tools record, `junk` what a
// run with every kind still takes.
struct MadeHome {
    std::vector<std::string> kept;
    std::vector<std::string> junk;
};

bool HaveGit() {
    return std::system("git --version >/dev/null 2>&1") == 0;
}

// Writes `content` to the file `relative` in `tree`, making its folders.
void Write(TempTree& tree, const std::string& relative, const std::string& content) {
    std::ofstream(tree.File(relative, 0), std::ios::binary) << content;
}

// The home beneath `root` in `tree`, with HOME pointed at root/home and the XDG
// folders at their defaults.
MadeHome MakeHome(TempTree& tree, const std::string& root) {
    MadeHome home;
    const auto keep = [&](const std::string& path, const std::string& content = "") {
        Write(tree, root + "/" + path, content);
        home.kept.push_back(path);
    };
    const auto junk = [&](const std::string& path, const std::string& content = "") {
        Write(tree, root + "/" + path, content);
        home.junk.push_back(path);
    };
    const auto put = [&](const std::string& path, const std::string& content) {
        Write(tree, root + "/" + path, content);
    };
    tree.SetEnv("HOME", tree.Path(root + "/home"));
    for (const char* variable :
         {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"})
        tree.UnsetEnv(variable);
    // A C project built in its tree: empty expected outputs and a log are tracked;
    // the configure log and an empty stamp of the build are not.
    keep("proj/tests/empty.out");
    keep("proj/tests/known.log", "expected\n");
    keep("proj/tests/sub/.keep-me.old", "x");
    junk("proj/config.log", "configure output\n");
    junk("proj/build/stamp");
    put("proj/main.c", "int main(void) { return 0; }\n");
    const std::string git = "git -C '" + tree.Path(root + "/proj") + "' ";
    if (std::system((git + "init -q && " + git +
                     "add main.c tests/empty.out tests/known.log tests/sub/.keep-me.old")
                        .c_str()) != 0)
        throw std::runtime_error("git failed");

    // npm: the hidden lockfile names every package and the linked workspace.
    put("app/node_modules/.package-lock.json",
        R"({"name":"app","lockfileVersion":3,"requires":true,"packages":{)"
        R"("node_modules/dep":{"version":"1.0.0"},)"
        R"("node_modules/ws":{"resolved":"packages/ws","link":true},)"
        R"("packages/ws":{"version":"0.1.0"}}})");
    keep("app/node_modules/dep/index.js");
    keep("app/node_modules/dep/lib/types.js");
    keep("app/node_modules/dep/CHANGES.old", "history");
    keep("app/packages/ws/index.js");
    junk("app/npm-debug.log", "npm ERR!\n");
    // A node_modules no package manager marks is judged as any folder.
    junk("loose/node_modules/x/index.js");

    // A venv, whole but for its __pycache__, and a user site by its records.
    put("venv/pyvenv.cfg", "home = /usr/bin\n");
    put("venv/lib/python3.11/site-packages/pkg-1.0.dist-info/RECORD", "pkg/__init__.py,,\n");
    keep("venv/lib/python3.11/site-packages/pkg-1.0.dist-info/REQUESTED");
    keep("venv/pip-selfcheck.old", "{}");
    junk("venv/lib/python3.11/site-packages/pkg/__pycache__/mod.tmp", "x");
    put("site-packages/foo-1.0.dist-info/RECORD",
        "foo/__init__.py,,\n\"foo/a,b.txt\",sha256=x,0\nfoo-1.0.dist-info/RECORD,,\n");
    keep("site-packages/foo/a,b.txt");
    keep("site-packages/foo-1.0.dist-info/INSTALLER");
    junk("site-packages/foo/debug.log", "x");
    put("site-packages/bar-2.0.egg-info/top_level.txt", "bar\n");
    keep("site-packages/bar-2.0.egg-info/requires.txt");
    keep("site-packages/bar-2.0.egg-info/not-zip-safe");
    keep("site-packages/bar/data.old", "x");
    keep("site-packages/bar.tmp", "x");  // named like the import name "bar"

    // Databases: a LevelDB store keeps its write-ahead log, an SQLite database its
    // journal; a CURRENT without a MANIFEST, or a journal without its database, is no
    // store.
    put("store/CURRENT", "MANIFEST-000001\n");
    put("store/MANIFEST-000001", "m");
    keep("store/000006.log", "records");
    keep("store/LOG.old", "info");
    put("nostore/CURRENT", "x");
    junk("nostore/x.log", "x");
    put("db/app.db", "SQLite format 3");
    keep("db/app.db-journal");
    keep("db/app.db-wal");
    junk("db/gone.db-journal");

    // Applications' empty state files; the name rules still apply there.
    keep("home/.config/chromium/First Run");
    keep("home/.cache/motd.legal-displayed");
    keep("home/.local/state/app/marker");
    junk("home/.config/app/old.log", "x");
    junk("home/empty.txt");
    return home;
}

class ToolRecordsTest : public Cleanup {
  protected:
    ToolRecordsTest() {
        values.report = ReportMode::Disabled;
        values.temporary = values.unneeded = values.installation = true;
    }

    std::set<std::string> Gone(const std::string& root,
                               const std::vector<std::string>& paths) const {
        std::set<std::string> gone;
        for (const std::string& path : paths)
            if (!tree.Exists(root + "/" + path)) gone.insert(path);
        return gone;
    }
};

TEST_F(ToolRecordsTest, WhatToolsRecordIsKeptAtEveryLevelWhileTheJunkGoes) {
    if (!HaveGit()) GTEST_SKIP() << "git is not installed";
    for (int level = 1; level <= 3; ++level) {
        const std::string root = "level" + std::to_string(level);
        const MadeHome home = MakeHome(tree, root);
        values.drive = tree.Path(root);
        values.aggressiveness = level;
        ASSERT_EQ(Run(), RunOutcome::Finished) << "level " << level;
        EXPECT_EQ(Gone(root, home.kept), std::set<std::string>{}) << "level " << level;
        EXPECT_EQ(Gone(root, home.junk), std::set<std::string>(home.junk.begin(), home.junk.end()))
            << "level " << level;
        const auto& kept = state.leftAlone.toolEntries;
        EXPECT_EQ(kept.versionControl, 3) << level;
        EXPECT_EQ(kept.databases, 4) << level;
        EXPECT_EQ(kept.applicationState, 3) << level;
        EXPECT_EQ(kept.undecided, 0) << level;
        EXPECT_EQ(
            kept.versionControl + kept.packageManagers + kept.databases + kept.applicationState,
            static_cast<std::int64_t>(home.kept.size()))
            << level;
        EXPECT_NE(FormatRunNotes(state).find("3 entries kept: version control tracks them."),
                  std::string::npos)
            << FormatRunNotes(state);
    }
}

TEST_F(ToolRecordsTest, APlanNamingWhatToolsRecordIsRefusedEntryByEntry) {
    if (!HaveGit()) GTEST_SKIP() << "git is not installed";
    const MadeHome home = MakeHome(tree, "drive");
    std::vector<PlannedEntry> planned;
    for (const std::vector<std::string>* paths : {&home.kept, &home.junk})
        for (const std::string& path : *paths) {
            struct stat st;
            const std::string full = tree.Path("drive/" + path);
            ASSERT_EQ(::lstat(full.c_str(), &st), 0) << full;
            planned.push_back({full, st.st_size, st.st_dev, st.st_ino, st.st_mtime});
        }
    VectorPlan plan(planned);
    values.aggressiveness = 3;
    ASSERT_EQ(ApplyPlan(FixedOptions(values), plan, display, cancel, state, fs),
              RunOutcome::Finished);
    EXPECT_EQ(Gone("drive", home.kept), std::set<std::string>{});
    EXPECT_EQ(Gone("drive", home.junk), std::set<std::string>(home.junk.begin(), home.junk.end()));
}

TEST_F(ToolRecordsTest, TheDefaultPassKeepsWhatToolsRecordInATemporaryFolder) {
    if (!HaveGit()) GTEST_SKIP() << "git is not installed";
    MakeHome(tree, "drive");
    tree.SetEnv("TEMP", tree.Path("drive/proj"));
    values.cleanDefault = true;
    values.temporary = values.unneeded = values.installation = false;
    values.aggressiveness = 1;
    ASSERT_EQ(Run(), RunOutcome::Finished);
    for (const char* path : {"proj/tests/empty.out", "proj/tests/known.log", "proj/main.c"})
        EXPECT_TRUE(tree.Exists(std::string("drive/") + path)) << path;
    EXPECT_FALSE(tree.Exists("drive/proj/config.log"));
}

TEST_F(ToolRecordsTest, ARecordThatCannotBeReadKeepsAllItCouldNameAndSaysSo) {
    struct Case {
        const char* name;
        const char* record;  // beneath the drive
        const char* content;
        const char* victim;  // junk by name, where the record would have decided
    };
    const Case cases[] = {
        {"damaged index", "proj/.git/index", "DIRC garbage", "proj/build.log"},
        {"RECORD with an open quote", "site-packages/x-1.dist-info/RECORD", "\"x/a.py,,\n",
         "site-packages/x/a.log"},
        {"dist-info without RECORD", "site-packages/y-1.dist-info/METADATA", "Name: y\n",
         "site-packages/z.log"},
        {"lockfile cut short", "app/node_modules/.package-lock.json", "{\"packages\":{",
         "app/src/old.log"},
    };
    int round = 0;
    for (const Case& c : cases) {
        const std::string root = "case" + std::to_string(++round);
        Write(tree, root + "/" + c.record, c.content);
        tree.Dir(root + "/proj/.git");
        Write(tree, root + "/" + c.victim, "x");
        values.drive = tree.Path(root);
        values.aggressiveness = 3;
        ASSERT_EQ(Run(), RunOutcome::Finished) << c.name;
        EXPECT_TRUE(tree.Exists(root + "/" + c.victim)) << c.name;
        EXPECT_EQ(state.leftAlone.toolEntries.undecided, 1) << c.name;
        const std::string notes = FormatRunNotes(state);
        EXPECT_NE(notes.find("A record could not be read, so all it names was kept"),
                  std::string::npos)
            << c.name << ": " << notes;
    }
}

TEST(PackageRecords, ReadWhatTheToolsWrite) {
    std::vector<std::string> paths;
    EXPECT_FALSE(ReadPythonRecord("a/b.py,sha256=1,2\r\n\"c,\"\"d\"\"\",,\n\n", paths));
    EXPECT_EQ(paths, (std::vector<std::string>{"a/b.py", "c,\"d\""}));
    for (const std::string& bad : {std::string("\"a,,\n"), std::string("a\0b,,\n", 7),
                                   std::string(",,\n"), std::string("a\"b,,\n")}) {
        std::vector<std::string> ignored;
        EXPECT_TRUE(ReadPythonRecord(bad, ignored)) << bad;
    }

    std::vector<std::string> folders;
    EXPECT_FALSE(ReadNpmWorkspaces(
        R"({"lockfileVersion":3,"packages":{"":{"x":[1,2.5e3,null,true]},"node_modules/a":{},)"
        R"("pkgs/w\u00e9":{"dependencies":{"packages/not":"1"}},"node_modules/b/node_modules/c":{}}})",
        folders));
    EXPECT_EQ(folders, std::vector<std::string>{"pkgs/w\xc3\xa9"});
    for (const char* bad : {"", "[]", "{\"packages\":[]}", "{\"name\":\"x\"}", "{\"packages\":{}",
                            "{\"packages\":{}} x", "{\"packages\":{\"a\":tru}}"}) {
        std::vector<std::string> ignored;
        EXPECT_TRUE(ReadNpmWorkspaces(bad, ignored)) << bad;
    }

    std::string joined;
    EXPECT_TRUE(JoinNormalised("/h/site/", "../../bin/./tool", joined));
    EXPECT_EQ(joined, "/bin/tool");
    EXPECT_FALSE(JoinNormalised("/h/", "../../../x", joined));
    EXPECT_FALSE(JoinNormalised("/h/", "/etc/passwd", joined));
}

}  // namespace
}  // namespace sweepkin
