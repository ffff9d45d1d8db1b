#include "runner/arguments.h"

#include <gtest/gtest.h>

namespace sweepkin {
namespace {

ParsedArguments Parse(const std::vector<std::string_view>& args) {
    return ParseRunnerArguments(args);
}

TEST(RunnerArguments, OptionsAndTheirValues) {
    const ParsedArguments p =
        Parse({"--drive", "/srv", "--kinds", "installation,temporary", "--level=3", "--no-default",
               "--report", "create", "--server", "--quiet", "--mount-table", "/tmp/t"});
    ASSERT_EQ(p.error, "");
    const RunnerArguments& a = p.arguments;
    EXPECT_EQ(a.drive, "/srv");
    ASSERT_TRUE(a.kinds);
    EXPECT_TRUE(a.kinds->temporary);
    EXPECT_FALSE(a.kinds->unneeded);
    EXPECT_TRUE(a.kinds->installation);
    EXPECT_EQ(a.level, 3);
    EXPECT_EQ(a.cleanDefault, false);
    EXPECT_EQ(a.report, ReportMode::Create);
    EXPECT_EQ(a.server, true);
    EXPECT_TRUE(a.quiet);
    EXPECT_EQ(a.mountTable, "/tmp/t");
}

TEST(RunnerArguments, TrashKeepAndRestoreOptions) {
    const ParsedArguments run =
        Parse({"--to-trash", "--keep", "/srv/keep", "--level", "1", "--keep=**/.git"});
    ASSERT_EQ(run.error, "");
    EXPECT_TRUE(run.arguments.toTrash);
    EXPECT_EQ(run.arguments.keep, (std::vector<std::string>{"/srv/keep", "**/.git"}));
    const ParsedArguments restore = Parse({"--restore", "r.json", "--restore-parents", "--quiet"});
    ASSERT_EQ(restore.error, "");
    EXPECT_EQ(restore.arguments.restore, "r.json");
    EXPECT_TRUE(restore.arguments.restoreParents);
    EXPECT_EQ(Parse({"--restore", "last"}).arguments.restore, "last");
    EXPECT_EQ(Parse({"--trash-days", "0"}).arguments.trashDays, 0);
    EXPECT_EQ(Parse({"--cache-days=30"}).arguments.cacheDays, 30);
    EXPECT_EQ(Parse({"--trash-days=3650"}).arguments.trashDays, 3650);
    EXPECT_FALSE(Parse({}).arguments.trashDays);
}

TEST(RunnerArguments, LeftOutOptionsKeepTheSavedChoice) {
    const ParsedArguments p = Parse({});
    EXPECT_EQ(p.error, "");
    EXPECT_FALSE(p.arguments.drive || p.arguments.kinds || p.arguments.level ||
                 p.arguments.cleanDefault || p.arguments.report || p.arguments.server);
    EXPECT_EQ(Parse({"--preview"}).arguments.level, 0);
    EXPECT_EQ(Parse({"--level", "0", "--preview"}).arguments.level, 0);
    EXPECT_EQ(Parse({"--preview", "--level=0"}).arguments.level, 0);
    EXPECT_EQ(Parse({"--default"}).arguments.cleanDefault, true);
}

TEST(RunnerArguments, BadValuesAreNamed) {
    const std::pair<std::vector<std::string_view>, std::string> cases[] = {
        {{"--level", "4"}, "bad value for --level: '4'"},
        {{"--level", "-1"}, "bad value for --level: '-1'"},
        {{"--level", "22"}, "bad value for --level: '22'"},
        {{"--kinds", "temporary,junk"}, "bad value for --kinds: 'temporary,junk'"},
        {{"--kinds", ""}, "bad value for --kinds: ''"},
        {{"--report", "print"}, "bad value for --report: 'print'"},
        {{"--drive"}, "--drive needs a value"},
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"--quiet=yes"}, "--quiet takes no value"},
        // A listing run never becomes a removing one, whichever option comes last.
        {{"--level", "1", "--preview"}, "--preview only lists; it cannot go with --level 1"},
        {{"--preview", "--level", "2"}, "--preview only lists; it cannot go with --level 2"},
        {{"--preview", "--level=3"}, "cannot go with --level 3"},
        // Moving to the trash and putting back make sense only where they act.
        {{"--to-trash", "--preview"}, "a listing run removes nothing"},
        {{"--level", "0", "--to-trash"}, "a listing run removes nothing"},
        {{"--keep", ".git"}, "bad value for --keep: '.git' (a pattern matches full paths"},
        {{"--keep", ""}, "bad value for --keep: '' (the pattern is empty)"},
        {{"--restore-parents"}, "--restore-parents goes with --restore FILE"},
        {{"--restore", "r.json", "--level", "2"}, "--restore puts back what a run to the trash"},
        {{"--restore", "r.json", "--to-trash"}, "it goes with --restore-parents and --quiet only"},
        {{"--restore", "r.json", "--json", "-"}, "it goes with --restore-parents and --quiet only"},
        {{"--apply", "p.json", "--restore", "r.json"}, "--quiet only"},
        {{"--restore"}, "--restore needs a value"},
        // A second value would silently win, and so would the later of two contrary
        // switches: both are refused. --keep alone repeats.
        {{"--drive", "/a", "--drive", "/b"}, "--drive is given twice; give it once"},
        {{"--level", "1", "--level=2"}, "--level is given twice"},
        {{"--report", "create", "--report", "view"}, "--report is given twice"},
        {{"--json", "a", "--json", "b"}, "--json is given twice"},
        {{"--kinds", "temporary", "--kinds", "unneeded"}, "--kinds is given twice"},
        {{"--mount-table", "a", "--mount-table=b"}, "--mount-table is given twice"},
        {{"--apply", "a", "--apply", "b"}, "--apply is given twice"},
        {{"--restore", "a", "--restore", "b"}, "--restore is given twice"},
        // A second switch does nothing, nor does a kind named twice.
        {{"--no-default", "--no-default"}, "--no-default is given twice; give it once"},
        {{"--default", "--default"}, "--default is given twice"},
        {{"--quiet", "--quiet"}, "--quiet is given twice"},
        {{"--server", "--server"}, "--server is given twice"},
        {{"--preview", "--preview"}, "--preview is given twice"},
        {{"--to-trash", "--level", "1", "--to-trash"}, "--to-trash is given twice"},
        {{"--kinds", "temporary,temporary"}, "bad value for --kinds: 'temporary,temporary'"},
        {{"--kinds", "unneeded,installation,unneeded"}, "(expected a comma list of temporary"},
        // Nor does a trash age where no trash folder is emptied.
        {{"--trash-days", "3", "--no-default"}, "--trash-days says what emptying the trash"},
        {{"--no-default", "--trash-days=0"}, "--no-default and --apply empty none"},
        {{"--apply", "p.json", "--level", "1", "--trash-days", "3"}, "--trash-days says"},
        {{"--default", "--no-default"}, "--default and --no-default contradict each other"},
        {{"--no-default", "--default"}, "--default and --no-default contradict each other"},
        // The user's words are shown escaped: none acts on the terminal.
        {{"--x\xff\x1b[2J"}, "unknown option '--x\\xFF\\x1B[2J'"},
        {{"--level", "\x1b]0;t\x07"}, "bad value for --level: '\\x1B]0;t\\x07'"},
        {{"--kinds", "temporary\n"}, "bad value for --kinds: 'temporary\\n'"},
        {{"--report", "\xE2\x80\xAEview"}, "bad value for --report: '\\u202Eview'"},
        {{"--keep", "x\x1b[2J"}, "bad value for --keep: 'x\\x1B[2J'"},
        {{"--quiet=\x1b"}, "--quiet takes no value"},
        {{"--restore", "last", "--trash-days", "3"}, "--quiet only"},
        {{"--trash-days", "3651"}, "bad value for --trash-days: '3651'"},
        {{"--cache-days", "-1"}, "bad value for --cache-days: '-1'"},
        {{"--cache-days", "3", "--no-default"}, "--cache-days says which cached files go"},
        {{"--restore", "last", "--cache-days", "3"}, "--quiet only"},
        {{"--trash-days", "+7"}, "bad value for --trash-days: '+7'"},
        {{"--trash-days", "00007"}, "bad value for --trash-days: '00007'"},
    };
    for (const auto& [args, message] : cases) {
        const std::string error = Parse(args).error;
        EXPECT_NE(error.find(message), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
        EXPECT_EQ(error.find('\x1b'), std::string::npos) << "no raw escape";
    }
}

}  // namespace
}  // namespace sweepkin
