// sweepkin-run --schedule end to end, against a fake systemctl first on PATH that notes
// its arguments: the machine's own service manager is never asked, and the units are
// written under the test's own XDG_CONFIG_HOME.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runner/schedule.h"
#include "tests/support/spawn.h"
#include "tests/support/temp_tree.h"

namespace sweepkin {
namespace {

using testing::Result;
using testing::TempTree;

Result RunCommand(TempTree& tree, const std::vector<std::string>& command) {
    return testing::WaitAndReadBack(testing::SpawnInto(tree, command), tree);
}

// The words of an ExecStart line as systemd splits them, for the quoting --schedule
// writes (double quotes, doubled '%' and '$').
std::vector<std::string> ExecStartWords(const std::string& unit) {
    const std::size_t at = unit.find("\nExecStart=");
    if (at == std::string::npos) return {};
    const std::string line = unit.substr(at + 11, unit.find('\n', at + 1) - (at + 11));
    std::vector<std::string> words;
    std::string word;
    bool quoted = false, inWord = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if ((c == '%' || c == '$') && i + 1 < line.size() && line[i + 1] == c) {
            word += c;
            ++i;
        } else if (c == ' ' && !quoted) {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

class ScheduleTest : public ::testing::Test {
  protected:
    ScheduleTest() {
        tree.File("drive/junk.tmp", 10);
        tree.File("drive/keep.txt", 10);
        tree.File("bin/systemctl", 1, 0755);
        // Notes each call; fails the calls whose arguments hold $FAIL_ON.
        std::ofstream(tree.Path("bin/systemctl"))
            << "#!/bin/sh\nprintf '%s\\n' \"$*\" >> \"$SYSTEMCTL_LOG\"\n"
            << "case \"$*\" in *\"${FAIL_ON:-no such call}\"*) echo failed >&2; exit 1;; esac\n";
        tree.SetEnv("SYSTEMCTL_LOG", tree.Path("systemctl.log"));
        tree.SetEnv("PATH", tree.Path("bin") + ":" + std::getenv("PATH"));
        tree.UnsetEnv("FAIL_ON");
        std::ofstream(tree.Path("mountinfo"))
            << "21 1 254:0 / / rw - ext4 /dev/vda rw\n"
            << "90 21 0:60 / " << tree.Path("drive") << " rw - tmpfs tmpfs rw\n";
        SaveDrive("[Drive]\nDrive=1\nMountPoint=" + tree.Path("drive") + "\n");
    }

    void SaveDrive(const std::string& drive) {
        std::ofstream(tree.Path("config/Sweepkin.ini"))
            << drive << "[Options]\nDefault=0\nReport=0\nAgressivity=2\n";
    }

    Result Schedule(const std::string& when, const std::string& program = SWEEPKIN_RUN) {
        return RunCommand(tree,
                          {program, "--schedule", when, "--mount-table", tree.Path("mountinfo")});
    }

    std::string Calls() { return tree.Exists("systemctl.log") ? tree.Read("systemctl.log") : ""; }
    std::string Unit(const std::string& name) { return tree.Read("config/systemd/user/" + name); }
    // systemd's own reading of the written service, where systemd-analyze is at hand.
    void ExpectSystemdAcceptsTheService() {
        if (::access("/usr/bin/systemd-analyze", X_OK) != 0) return;
        const Result verify =
            RunCommand(tree, {"/usr/bin/systemd-analyze", "verify", "--man=no",
                              tree.Path("config/systemd/user/sweepkin-run.service")});
        EXPECT_EQ(verify.status, 0) << verify.err;
    }
    bool UnitExists(const std::string& name) { return tree.Exists("config/systemd/user/" + name); }

    TempTree tree{"/tmp"};  // a drive under /dev would not be listed
};

TEST_F(ScheduleTest, WritesAndEnablesTheUnitsThenTurnsThemOff) {
    const std::pair<std::string, std::string> frequencies[] = {
        {"daily", "OnCalendar=daily\n"},
        {"monthly", "OnCalendar=monthly\n"},
        {"weekly", "OnCalendar=weekly\n"},  // last: a change of time over another one
    };
    for (const auto& [when, calendar] : frequencies) {
        std::filesystem::remove(tree.Path("systemctl.log"));
        const Result r = Schedule(when);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("Sweepkin runs " + when + " now, on '" + tree.Path("drive") + "'"),
                  std::string::npos)
            << r.out;
        EXPECT_EQ(Calls(),
                  "--user show-environment\n--user daemon-reload\n"
                  "--user enable sweepkin-run.timer\n--user restart sweepkin-run.timer\n");
        const std::string timer = Unit("sweepkin-run.timer");
        EXPECT_NE(timer.find("\n" + calendar), std::string::npos) << timer;
        for (const char* line :
             {"\nPersistent=true\n", "\nRandomizedDelaySec=1h\n", "\nWantedBy=timers.target\n"})
            EXPECT_NE(timer.find(line), std::string::npos) << line;
    }
    const std::string service = Unit("sweepkin-run.service");
    EXPECT_EQ(ExecStartWords(service), (std::vector<std::string>{SWEEPKIN_RUN, "--quiet"}))
        << service;
    EXPECT_EQ(service.find('{'), std::string::npos) << "a template token left: " << service;

    // The units as systemd reads them, where systemd's own checker is at hand.
    if (::access("/usr/bin/systemd-analyze", X_OK) == 0) {
        const Result verify =
            RunCommand(tree, {"/usr/bin/systemd-analyze", "verify", "--man=no",
                              tree.Path("config/systemd/user/sweepkin-run.service"),
                              tree.Path("config/systemd/user/sweepkin-run.timer")});
        EXPECT_EQ(verify.status, 0) << verify.err;
    }

    // Off: disabled, both units removed, the user's other units left alone.
    tree.File("config/systemd/user/mine.service", 5);
    std::filesystem::remove(tree.Path("systemctl.log"));
    Result r = Schedule("off");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Scheduled runs are off.\n");
    EXPECT_EQ(Calls(),
              "--user show-environment\n--user disable --now sweepkin-run.timer\n"
              "--user daemon-reload\n");
    EXPECT_FALSE(UnitExists("sweepkin-run.timer"));
    EXPECT_FALSE(UnitExists("sweepkin-run.service"));
    EXPECT_TRUE(UnitExists("mine.service"));

    // Off again, with nothing scheduled: nothing to disable, nothing asked of systemd.
    std::filesystem::remove(tree.Path("systemctl.log"));
    r = Schedule("off");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Scheduled runs are off.\n");
    EXPECT_EQ(Calls(), "--user show-environment\n");
}

// A unit of one of our names that --schedule did not write (the user's own, a link)
// is never disabled, replaced or removed: the request is refused and names it.
TEST_F(ScheduleTest, UnitsItDidNotWriteAreNeverTouched) {
    const std::string folder = tree.Dir("config/systemd/user");
    for (const std::string name : {"sweepkin-run.timer", "sweepkin-run.service"}) {
        for (const bool isLink : {false, true}) {
            const std::string path = folder + "/" + name;
            if (isLink)
                tree.Link("config/systemd/user/" + name, tree.File("elsewhere.unit", 3));
            else
                std::ofstream(path) << "[Unit]\nDescription=my own\n";
            for (const char* when : {"weekly", "off"}) {
                std::filesystem::remove(tree.Path("systemctl.log"));
                const Result r = Schedule(when);
                EXPECT_EQ(r.status, 2) << name << " " << when;
                EXPECT_NE(r.err.find("'" + path + "' is no unit that --schedule wrote"),
                          std::string::npos)
                    << r.err;
                EXPECT_EQ(Calls(), "") << "systemctl is not asked";
            }
            if (!isLink) {
                EXPECT_EQ(tree.Read("config/systemd/user/" + name), "[Unit]\nDescription=my own\n");
            }
            EXPECT_EQ(std::filesystem::is_symlink(path), isLink);
            std::filesystem::remove(path);
        }
    }
    EXPECT_EQ(Schedule("weekly").status, 0) << "with the way clear, it schedules";
}

// The service runs the runner with no option that names a drive: the run it starts
// cleans the saved drive while the saved mount point is still at the saved place, and
// refuses once another mount has moved there.
TEST_F(ScheduleTest, TheScheduledRunCleansOnlyTheVerifiedSavedDrive) {
    ASSERT_EQ(Schedule("weekly").status, 0);
    std::vector<std::string> command = ExecStartWords(Unit("sweepkin-run.service"));
    ASSERT_FALSE(command.empty());
    for (const std::string& word : command) {
        EXPECT_FALSE(word.starts_with("--drive") || word.starts_with("--apply") ||
                     word.starts_with("--mount-table"))
            << word;
    }
    // The fixture's drive list stands in for the machine's.
    command.insert(command.end(), {"--mount-table", tree.Path("mountinfo")});

    std::ofstream(tree.Path("mountinfo"), std::ios::app)
        << "91 21 0:61 / " << tree.Root() << "/another rw - tmpfs tmpfs rw\n";
    Result r = RunCommand(tree, command);
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_NE(r.err.find("is no longer entry 1"), std::string::npos) << r.err;
    EXPECT_TRUE(tree.Exists("drive/junk.tmp"));

    std::ofstream(tree.Path("mountinfo"))
        << "21 1 254:0 / / rw - ext4 /dev/vda rw\n"
        << "90 21 0:60 / " << tree.Path("drive") << " rw - tmpfs tmpfs rw\n";
    r = RunCommand(tree, command);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(tree.Exists("drive/junk.tmp"));
    EXPECT_TRUE(tree.Exists("drive/keep.txt"));
}

TEST_F(ScheduleTest, WithoutAUserManagerNothingIsWritten) {
    tree.SetEnv("FAIL_ON", "show-environment");
    for (const std::string when : {"weekly", "off"}) {
        const Result r = Schedule(when);
        EXPECT_EQ(r.status, 4) << when;
        EXPECT_NE(r.err.find("no systemd user manager answers for this user"), std::string::npos)
            << r.err;
        EXPECT_EQ(r.err.find("failed\n"), std::string::npos) << "systemctl's own words hidden";
        EXPECT_FALSE(UnitExists("sweepkin-run.timer"));
    }
    EXPECT_EQ(Calls(), "--user show-environment\n--user show-environment\n");

    // No systemctl at all.
    tree.Dir("empty");
    tree.SetEnv("PATH", tree.Path("empty"));
    const Result r = Schedule("weekly");
    EXPECT_EQ(r.status, 4);
    EXPECT_NE(r.err.find("systemctl could not be started"), std::string::npos) << r.err;
    EXPECT_FALSE(tree.Exists("config/systemd"));

    // A manager that fails the enabling: reported, not passed off as done.
    tree.SetEnv("PATH", tree.Path("bin") + ":/usr/bin:/bin");
    tree.SetEnv("FAIL_ON", "enable");
    const Result failed = Schedule("daily");
    EXPECT_EQ(failed.status, 4);
    EXPECT_NE(failed.err.find("`systemctl --user enable sweepkin-run.timer` failed"),
              std::string::npos)
        << failed.err;
    EXPECT_EQ(failed.out, "");
}

TEST_F(ScheduleTest, RefusesBadRequestsAndDrivesThatDoNotCheckOut) {
    const std::pair<std::vector<std::string>, std::string> requests[] = {
        {{"--schedule", "hourly"}, "bad value for --schedule: 'hourly'"},
        {{"--schedule"}, "--schedule needs a value"},
        {{"--schedule=weekly", "--drive", tree.Path("drive")}, "leave out '--drive'"},
        {{"--preview", "--schedule", "weekly"}, "leave out '--preview'"},
        {{"--schedule", "\x1b[2Jweekly"}, "bad value for --schedule: '\\x1B[2Jweekly'"},
        {{"--x\xff\x1b[2J", "--schedule", "off"}, "leave out '--x\\xFF\\x1B[2J'"},
    };
    for (const auto& [args, message] : requests) {
        std::vector<std::string> command = {SWEEPKIN_RUN};
        command.insert(command.end(), args.begin(), args.end());
        const Result r = RunCommand(tree, command);
        EXPECT_EQ(r.status, 2) << message;
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
    }

    // A timer that could only fail is not set: no saved drive, one saved without its
    // mount point, one another mount has displaced.
    for (const std::string& drive :
         {std::string(), std::string("[Drive]\nDrive=1\n"),
          "[Drive]\nDrive=1\nMountPoint=" + tree.Root() + "/elsewhere\n"}) {
        SaveDrive(drive);
        const Result r = Schedule("weekly");
        EXPECT_EQ(r.status, 2) << drive;
        EXPECT_NE(r.err.find("a scheduled run cleans the drive the wizard saved"),
                  std::string::npos)
            << r.err;
    }
    EXPECT_EQ(Calls(), "") << "systemctl is not asked";
    EXPECT_FALSE(tree.Exists("config/systemd"));
}

// The runner's path goes into the service as one word whatever systemd can start:
// blanks, a ';', a '%' it would take for a specifier, a '$'. A path it cannot start
// (a quote, a backslash) is refused, with nothing written.
TEST_F(ScheduleTest, TheServiceNamesAnOddPathAsOneWord) {
    const auto copy = [&](const std::string& relative) {
        const std::string program = tree.Path(relative);
        tree.Dir(relative.substr(0, relative.rfind('/')));
        std::filesystem::copy_file(SWEEPKIN_RUN, program);
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        return program;
    };
    const std::string program = copy("odd dir/sweep %h $HOME ; kin run");
    const Result r = Schedule("weekly", program);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string service = Unit("sweepkin-run.service");
    EXPECT_EQ(ExecStartWords(service), (std::vector<std::string>{program, "--quiet"})) << service;
    EXPECT_NE(service.find("sweep %%h $HOME ; kin run\" --quiet\n"), std::string::npos) << service;
    ExpectSystemdAcceptsTheService();

    std::filesystem::remove_all(tree.Path("config/systemd"));
    std::filesystem::remove(tree.Path("systemctl.log"));
    for (const std::string relative : {"quote'/run", "back\\slash/run"}) {
        const Result refused = Schedule("weekly", copy(relative));
        EXPECT_EQ(refused.status, 4) << relative;
        EXPECT_NE(refused.err.find("holds a quote, a backslash or a control character"),
                  std::string::npos)
            << refused.err;
    }
    EXPECT_FALSE(tree.Exists("config/systemd"));
    EXPECT_EQ(Calls(), "");
    for (const std::string_view path : {"/a\nb", "/a\x1b[2Jb", "/a\"b", "/a\\b", "/a'b"})
        EXPECT_EQ(QuotedForSystemd(path), std::nullopt) << path;
}

// --metrics beside --schedule goes into the service as one word after the program,
// whatever systemd would read as a specifier or a variable in it; a path the
// scheduled run could not use, or one systemd cannot pass on, is refused with
// nothing written.
TEST_F(ScheduleTest, MetricsGoIntoTheServiceAsOneWord) {
    const std::string metrics = tree.Dir("prom/odd %h $HOME ${X};") + "/sweepkin.prom";
    Result r = RunCommand(tree, {SWEEPKIN_RUN, "--schedule", "weekly", "--metrics", metrics,
                                 "--mount-table", tree.Path("mountinfo")});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string service = Unit("sweepkin-run.service");
    EXPECT_EQ(ExecStartWords(service),
              (std::vector<std::string>{SWEEPKIN_RUN, "--metrics", metrics, "--quiet"}))
        << service;
    ExpectSystemdAcceptsTheService();

    std::filesystem::remove_all(tree.Path("config/systemd"));
    std::filesystem::remove(tree.Path("systemctl.log"));
    const std::pair<std::vector<std::string>, std::string> requests[] = {
        {{"--schedule", "weekly", "--metrics", "sweepkin.prom"}, "takes the absolute path"},
        {{"--schedule", "weekly", "--metrics", tree.Path("prom/")}, "takes the absolute path"},
        {{"--schedule", "weekly", "--metrics", tree.Path("prom/a\"b")}, "takes the absolute path"},
        {{"--schedule", "weekly", "--metrics", tree.Path("prom/a\\b")}, "takes the absolute path"},
        {{"--schedule", "weekly", "--metrics"}, "--metrics needs a value"},
        {{"--schedule", "weekly", "--metrics", metrics, "--metrics", metrics},
         "--metrics is given twice"},
        {{"--schedule", "off", "--metrics", metrics}, "leave out --metrics"},
        {{"--schedule", "weekly", "--metrics", tree.Path("missing/sweepkin.prom"), "--mount-table",
          tree.Path("mountinfo")},
         "the folder of the metrics file"},
    };
    for (const auto& [args, message] : requests) {
        std::vector<std::string> command = {SWEEPKIN_RUN};
        command.insert(command.end(), args.begin(), args.end());
        r = RunCommand(tree, command);
        EXPECT_EQ(r.status, 2) << message;
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
    }
    EXPECT_EQ(Calls(), "") << "systemctl is not asked";
    EXPECT_FALSE(tree.Exists("config/systemd"));
}

}  // namespace
}  // namespace sweepkin
