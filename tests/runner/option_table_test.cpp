// What tells users of sweepkin-run's options, held to the option table the parsers
// read: the usage and the help, the privileged run's usage, the bash completion, the
// manual page and the README's synopsis. An option added to the table and forgotten
// in one of them, or one of them naming an option the runner no longer takes, fails
// here.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/runner_options.h"
#include "tests/support/spawn.h"
#include "tests/support/temp_tree.h"

namespace sweepkin {
namespace {

using Names = std::set<std::string>;

// The options of `modes` as users are told of them.
Names ShownOptions(unsigned modes) {
    Names names;
    for (const RunnerOption& option : kRunnerOptions) {
        if (option.shown && (option.modes & modes) != 0) names.emplace(option.name);
    }
    return names;
}

// Every long option `text` names; groff's "\-" read as '-'.
Names NamedOptions(std::string text) {
    text = std::regex_replace(text, std::regex(R"(\\-)"), "-");
    Names names;
    static const std::regex option("--[a-z][a-z-]*[a-z]");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option);
         it != std::sregex_iterator(); ++it)
        names.insert(it->str());
    return names;
}

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class OptionTable : public ::testing::Test {
  protected:
    OptionTable() { tree_.SetEnv("LC_ALL", "C"); }

    testing::Result Run(const std::vector<std::string>& command) {
        return testing::WaitAndReadBack(testing::SpawnInto(tree_, command), tree_);
    }

    // What the completion offers for the last of `words` typed after the program.
    Names Completions(const std::vector<std::string>& words) {
        std::vector<std::string> command = {
            "bash",
            "--norc",
            "--noprofile",
            "-c",
            "source \"$1\"; shift; COMP_WORDS=(sweepkin-run \"$@\"); COMP_CWORD=$#\n"
            "_sweepkin_run 2>/dev/null; printf '%s\\n' \"${COMPREPLY[@]}\"",
            "bash",
            SWEEPKIN_BASH_COMPLETION};
        command.insert(command.end(), words.begin(), words.end());
        const testing::Result r = Run(command);
        EXPECT_EQ(r.status, 0) << r.err;
        Names offered;
        std::istringstream lines(r.out);
        for (std::string line; std::getline(lines, line);)
            if (!line.empty()) offered.insert(line);
        return offered;
    }

    testing::TempTree tree_;
};

// The help and the usage before it name every option a run or a request of a schedule
// takes, and no other; each option's line in the help shows its value as the table
// names it, or none.
TEST_F(OptionTable, HelpAndUsageNameTheTablesOptions) {
    const testing::Result r = Run({SWEEPKIN_RUN, "--help"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string usage = r.out.substr(0, r.out.find("\n\n"));
    ASSERT_EQ(usage.rfind("usage: sweepkin-run ", 0), 0u) << r.out;
    const Names options = ShownOptions(kRunMode | kScheduleMode);
    EXPECT_EQ(NamedOptions(usage), options) << usage;
    EXPECT_EQ(NamedOptions(r.out), options) << r.out;
    for (const RunnerOption& option : kRunnerOptions) {
        if (!option.shown || !option.In(kRunMode | kScheduleMode)) continue;
        const std::string name(option.name);
        // "  --drive DIR   ...", "  --quiet   ...", "  --help, --version".
        const std::regex line(option.TakesValue()
                                  ? "(^|\n)  " + name + " " + std::string(option.value) + " "
                                  : "(^|\n)  (--[a-z-]+, )*" + name + "(,|  |\n)");
        EXPECT_TRUE(std::regex_search(r.out, line)) << name << " has no line of its own";
    }
}

// The privileged run's usage names the options it needs and may be given; it takes
// --default and --to-trash too, only to refuse them with their reason.
TEST_F(OptionTable, PrivilegedUsageNamesTheTablesOptions) {
    tree_.UnsetEnv("PKEXEC_UID");
    const testing::Result r = Run({SWEEPKIN_RUN, std::string(kPrivilegedRunOption)});
    ASSERT_EQ(r.status, 2) << r.err;
    const std::string usage = r.err.substr(r.err.find("usage: "));
    Names expected = ShownOptions(kPrivilegedMode);
    expected.erase("--default");
    expected.erase("--to-trash");
    expected.emplace(kPrivilegedRunOption);
    EXPECT_EQ(NamedOptions(usage), expected) << usage;
}

// The completion offers every option a user may type, each option with a value
// completes that value (or nothing) rather than another option, and each switch is
// followed by the options again.
TEST_F(OptionTable, BashCompletionFollowsTheTable) {
    const Names options = ShownOptions(kRunMode | kScheduleMode);
    EXPECT_EQ(Completions({""}), options);
    EXPECT_EQ(Completions({"--"}), options);
    for (const RunnerOption& option : kRunnerOptions) {
        if (!option.shown || !option.In(kRunMode | kScheduleMode)) continue;
        SCOPED_TRACE(option.name);
        const Names after = Completions({std::string(option.name), ""});
        if (option.TakesValue()) {
            EXPECT_EQ(after.count("--drive"), 0u) << "the value is completed as an option";
            // --option=value: bash's '=' is a word of its own.
            const Names inlined = Completions({std::string(option.name), "=", ""});
            EXPECT_EQ(inlined.count("--drive"), 0u);
        } else {
            EXPECT_EQ(after, options) << "a switch takes no value";
        }
    }
}

// The manual page, made from --help, names every option, and none but systemctl's
// --user beside them.
TEST_F(OptionTable, ManualPageNamesTheTablesOptions) {
#ifndef SWEEPKIN_RUN_MANUAL
    GTEST_SKIP() << "this build makes no manual page (no help2man)";
#else
    const std::string page = ReadFile(SWEEPKIN_RUN_MANUAL);
    ASSERT_FALSE(page.empty()) << SWEEPKIN_RUN_MANUAL;
    Names expected = ShownOptions(kRunMode | kScheduleMode);
    expected.insert("--user");
    EXPECT_EQ(NamedOptions(page), expected);
    // Its synopsis is the usage: help2man reads it from --help.
    const std::size_t synopsis = page.find(".SH SYNOPSIS");
    ASSERT_NE(synopsis, std::string::npos);
    const std::string part = page.substr(synopsis, page.find(".SH", synopsis + 1) - synopsis);
    EXPECT_EQ(NamedOptions(part), ShownOptions(kRunMode | kScheduleMode)) << part;
#endif
}

// The README's synopsis of sweepkin-run is the usage.
TEST_F(OptionTable, ReadmeSynopsisNamesTheTablesOptions) {
    const std::string readme = ReadFile(SWEEPKIN_README);
    const std::size_t section = readme.find("\n## sweepkin-run\n");
    ASSERT_NE(section, std::string::npos);
    const std::size_t start = readme.find("\n    sweepkin-run ", section);
    const std::size_t end = readme.find("\n\n", start);
    ASSERT_NE(start, std::string::npos);
    const std::string synopsis = readme.substr(start, end - start);
    EXPECT_EQ(NamedOptions(synopsis), ShownOptions(kRunMode | kScheduleMode)) << synopsis;
}

}  // namespace
}  // namespace sweepkin
