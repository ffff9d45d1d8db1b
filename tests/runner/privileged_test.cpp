// The privileged run as the wizard makes it: its command line, the invoking user, the
// keep file's text and the watch on standard input, each on its own; then the real
// sweepkin-run started by the command the wizard builds, through a fake pkexec
// (tests/runner/fake-pkexec) that runs it as the calling user with PKEXEC_UID set, on
// drives the test made, its stream read by the wizard's reader (engine/run_stream.h).
#include "runner/privileged.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/run_stream.h"
#include "engine/unique_fd.h"
#include "tests/support/temp_tree.h"

extern char** environ;

namespace sweepkin {
namespace {

using testing::TempTree;

TEST(PrivilegedArguments, TakesTheWizardsChoicesAndNothingElse) {
    const std::vector<std::string_view> base = {"--drive", "/srv", "--kinds",  "temporary",
                                                "--level", "2",    "--report", "create"};
    struct Case {
        std::vector<std::string_view> extra;
        std::string refusal;  // a part of it; empty: taken
    };
    const Case cases[] = {
        {{}, ""},
        {{"--no-default", "--keep-file", "/home/u/keep"}, ""},
        {{"--keep-file=/home/u/keep"}, ""},
        {{"--server"}, ""},  // the wizard's server mode
        // Every other option of the runner, and those it does not know.
        {{"--json", "-"}, "does not take '--json'"},
        {{"--apply", "/x"}, "does not take '--apply'"},
        {{"--restore", "last"}, "does not take '--restore'"},
        {{"--mount-table", "/x"}, "does not take '--mount-table'"},
        {{"--keep", "/x"}, "does not take '--keep'"},
        {{"--schedule", "daily"}, "does not take '--schedule'"},
        {{"--help"}, "does not take '--help'"},
        {{"--privileged-run"}, "does not take '--privileged-run'"},
        // Values are checked by the normal parser, words and all.
        {{"--level", "3"}, "--level is given twice"},
        {{"--default", "--no-default"}, "contradict"},
        {{"--keep-file", "/a", "--keep-file", "/b"}, "--keep-file is given twice"},
        {{"--keep-file"}, "--keep-file needs a value"},
        {{"--to-trash"}, "leave out --to-trash"},
        {{"--default"}, "give --no-default"},
        {{"--keep-file", "keep"}, "absolute path"},
        {{"--drive=/srv"}, "--drive is given twice"},
    };
    for (const Case& c : cases) {
        std::vector<std::string_view> args = base;
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const PrivilegedArguments parsed = ParsePrivilegedArguments(args);
        SCOPED_TRACE(c.extra.empty() ? "(the base)" : std::string(c.extra.front()));
        if (c.refusal.empty()) {
            EXPECT_EQ(parsed.error, "");
            EXPECT_EQ(parsed.arguments.drive, "/srv");
            EXPECT_EQ(parsed.arguments.level, 2);
        } else {
            EXPECT_NE(parsed.error.find(c.refusal), std::string::npos) << parsed.error;
        }
    }
    EXPECT_EQ(ParsePrivilegedArguments(base).keepFile, std::nullopt);
    std::vector<std::string_view> server = base;
    server.push_back("--server");
    EXPECT_EQ(ParsePrivilegedArguments(server).arguments.server, true);
    EXPECT_EQ(ParsePrivilegedArguments(base).arguments.server, std::nullopt);
    // No settings file fills in what is left out, and the normal values are checked.
    const std::pair<std::vector<std::string_view>, std::string> incomplete[] = {
        {{"--kinds", "temporary", "--level", "2", "--report", "create"}, "give --drive"},
        {{"--drive", "/srv", "--level", "2", "--report", "create"}, "give --kinds"},
        {{"--drive", "/srv", "--kinds", "temporary", "--report", "create"}, "give --level"},
        {{"--drive", "/srv", "--kinds", "temporary", "--level", "2"}, "give --report"},
        {{"--drive", "srv", "--kinds", "temporary", "--level", "2", "--report", "create"},
         "absolute path"},
        {{"--drive", "/srv", "--kinds", "temporary", "--level", "2", "--report", "view"},
         "starts no viewer"},
        {{"--drive", "/srv", "--kinds", "junk", "--level", "2", "--report", "create"},
         "bad value for --kinds"},
        {{"--drive", "/srv", "--kinds", "temporary", "--level", "9", "--report", "create"},
         "bad value for --level"},
        // The drive's value is a word like any other, never an option.
        {{"--drive", "--json", "--kinds", "temporary", "--level", "2", "--report", "create"},
         "absolute path"},
    };
    for (const auto& [args, refusal] : incomplete) {
        const PrivilegedArguments parsed = ParsePrivilegedArguments(args);
        EXPECT_NE(parsed.error.find(refusal), std::string::npos) << parsed.error;
    }
}

TEST(PrivilegedArguments, OnlyThroughPkexecAndThroughPkexecOnlyThis) {
    const std::vector<std::string_view> privileged = {"--privileged-run", "--drive", "/srv"};
    const std::vector<std::string_view> normal = {"--drive", "/srv", "--level", "3"};
    EXPECT_EQ(PkexecRefusal(privileged, "1000"), "");
    EXPECT_EQ(PkexecRefusal(normal, nullptr), "");
    EXPECT_NE(PkexecRefusal(privileged, nullptr).find("through pkexec only"), std::string::npos);
    for (const std::vector<std::string_view>& other :
         {normal, {"--restore", "last"}, {"--schedule", "daily"}, {}, {"--version"}})
        EXPECT_NE(PkexecRefusal(other, "1000").find("makes only a privileged run"),
                  std::string::npos);

    const std::string me = std::to_string(::getuid());
    for (const char* value : {static_cast<const char*>(nullptr), "", "abc", "-1", " 0", "0x0",
                              "4294967295", "99999999999", "4294967290",
                              // Only the canonical decimal form, as pkexec writes it.
                              "04242", "00", "+0"}) {
        std::string error;
        EXPECT_EQ(InvokingUser(value, error), std::nullopt) << (value ? value : "(unset)");
        EXPECT_NE(error.find("is no user of this system"), std::string::npos) << error;
    }
    std::string error;
    EXPECT_EQ(InvokingUser(me.c_str(), error), ::getuid());
    EXPECT_EQ(InvokingUser("0", error), 0u);
}

TEST(PrivilegedArguments, KeepFileLinesArePatternsAsKeepTakesThem) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"/srv/keep\n**/.git\n", ""},
        {"/srv/keep\n**/.git", ""},  // the last line's feed may be missing
        {"/srv/keep\n\n", "line 2 of the keep file: the pattern is empty"},
        {"/srv/keep\nkeep\n", "line 2 of the keep file: a pattern matches full paths"},
        {std::string("/srv/k\0ep\n", 10), "line 1 of the keep file: holds a NUL byte"},
        {"/srv/\xff\n", "line 1 of the keep file: is no UTF-8"},
        // A CR LF line end would leave a CR in the pattern, which keeps nothing.
        {"/srv/keep.tmp\r\n", "line 1 of the keep file: holds a carriage return"},
        {"/srv/keep\n/srv/a\rb\n", "line 2 of the keep file: holds a carriage return"},
    };
    for (const auto& [text, refusal] : cases) {
        std::vector<std::string> patterns;
        const std::string error = ParseKeepPatterns(text, patterns);
        if (refusal.empty()) {
            EXPECT_EQ(error, "");
            EXPECT_EQ(patterns.size(), std::count(text.begin(), text.end(), '/') > 0 ? 2u : 0u);
        } else {
            EXPECT_NE(error.find(refusal), std::string::npos) << error;
        }
    }
}

// Cancel comes from the input's end or a line "cancel", however it is cut, and never
// from another line or from a terminal.
TEST(CancelOnInput, TheEndOfTheInputOrACancelLine) {
    struct Case {
        const char* name;
        std::vector<std::string> writes;  // each written, then Check()
        bool closeAfter;
        std::vector<bool> cancelled;  // after each write, and after the close
    };
    const Case cases[] = {
        {"nothing yet", {""}, false, {false}},
        {"cancel", {"cancel\n"}, false, {true}},
        {"cancel in pieces", {"can", "cel", "\n"}, false, {false, false, true}},
        {"after other lines", {"hello\nstatus\n", "cancel\r\n"}, false, {false, true}},
        {"other words", {"cancelled\n", "cancel me\n", "xcancel\n"}, false, {false, false, false}},
        {"a long line ending in cancel", {std::string(5000, 'x') + "cancel\n"}, false, {false}},
        {"no line feed yet", {"cancel"}, false, {false}},
        {"the end", {""}, true, {false, true}},
        {"the end after a line", {"status\n"}, true, {false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int fds[2];
        ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
        const UniqueFd read(fds[0]);
        UniqueFd write(fds[1]);
        CancelOnInput input(read.Get());
        std::vector<bool> seen;
        for (const std::string& text : c.writes) {
            ASSERT_EQ(::write(write.Get(), text.data(), text.size()),
                      static_cast<ssize_t>(text.size()));
            seen.push_back(input.Check());
        }
        if (c.closeAfter) {
            write = UniqueFd(-1);
            seen.push_back(input.Check());
        }
        EXPECT_EQ(seen, c.cancelled);
    }
    // A terminal's end is no Cancel: Ctrl-C is.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const UniqueFd terminal(::open(::ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC));
    ASSERT_TRUE(terminal.IsOpen());
    CancelOnInput input(terminal.Get());
    ASSERT_EQ(::write(master, "cancel\n", 7), 7);
    ::close(master);
    EXPECT_FALSE(input.Check());
}

// ---- The real runner through the fake pkexec ----

// A started program: its pid, the write end of its standard input, and the read end of
// its standard output when that is a pipe.
struct Child {
    pid_t pid = -1;
    UniqueFd input{-1};
    UniqueFd output{-1};
};

// Starts `command` with standard input from a pipe, standard output into a pipe
// (`outputFile` empty) or that file, and standard error into `errorFile`.
Child Start(const std::vector<std::string>& command, const std::string& outputFile,
            const std::string& errorFile) {
    Child child;
    int in[2], out[2] = {-1, -1};
    if (::pipe2(in, O_CLOEXEC) != 0) return child;
    if (outputFile.empty() && ::pipe2(out, O_CLOEXEC) != 0) return child;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    if (outputFile.empty())
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    std::vector<std::string> words = command;
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    if (posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        child.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    child.input = UniqueFd(in[1]);
    if (out[1] >= 0) ::close(out[1]);
    child.output = UniqueFd(out[0]);
    return child;
}

std::optional<int> Wait(pid_t pid) {
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return std::nullopt;
    return WEXITSTATUS(status);
}

// What the wizard's reader made of a run.
class Seen final : public RunStreamObserver {
  public:
    std::vector<std::pair<int, std::string>> progress;
    std::vector<std::string> entries;
    bool started = false;
    bool finished = false;

    void Started(const JsonRunLine&) override { started = true; }
    void Progress(int percent, std::string_view folder) override {
        progress.emplace_back(percent, folder);
    }
    void Entry(const JsonEntryLine& entry) override { entries.push_back(entry.path); }
    void Finished(const JsonEndLine&) override { finished = true; }
};

struct Outcome {
    std::optional<int> exitCode;
    std::string err;
    PrivilegedRunEnd end;
    std::string summary;  // StreamSummary, when the stream ended
};

class PrivilegedRunTest : public ::testing::Test {
  protected:
    PrivilegedRunTest() {
        tree.File("drive/junk.tmp", 3000);
        tree.File("drive/sub/old.bak", 10);
        tree.File("drive/keep.txt", 10);
        tree.File("drive/kept/also.tmp", 10);
        tree.UnsetEnv("PKEXEC_UID");
        tree.UnsetEnv("FAKE_PKEXEC_ANSWER");
    }

    // The wizard's choices: level 2, temporary and unneeded files, the log created.
    OptionValues Choices() const {
        return {.drive = tree.Path("drive"),
                .temporary = true,
                .unneeded = true,
                .installation = false,
                .cleanDefault = false,
                .aggressiveness = 2,
                .report = ReportMode::Create,
                .serverMode = false,
                .toTrash = false,
                .keep = {tree.Path("drive/kept")},
                .trashDays = 0};
    }

    // The keep file as the wizard writes it: the user's own, for the user alone.
    std::string KeepFile(const OptionValues& values) {
        std::filesystem::remove(tree.Path("keep-list"));  // whatever a case left there
        const std::string path = tree.File("keep-list", 0, 0600);
        std::ofstream(path) << KeepFileText(values.keep);
        return path;
    }

    std::vector<std::string> Command(const OptionValues& values) {
        return PrivilegedRunCommand(SWEEPKIN_RUN, SWEEPKIN_FAKE_PKEXEC)
            .Arguments(FixedOptions(values), values.keep.empty() ? "" : KeepFile(values));
    }

    // Runs `command` with its standard input open to the end, and reads its stream as
    // the wizard does.
    Outcome Run(const std::vector<std::string>& command, RunStreamObserver& observer) {
        Child child = Start(command, tree.Path("stdout"), tree.Path("stderr"));
        Outcome outcome;
        outcome.exitCode = Wait(child.pid);
        RunStreamReader reader(observer);
        reader.Feed(tree.Read("stdout"));
        reader.Close();
        outcome.err = tree.Read("stderr");
        outcome.end = EndOfPrivilegedRun(reader, outcome.exitCode);
        if (reader.Run() && reader.End())
            outcome.summary = StreamSummary(*reader.Run(), *reader.End());
        return outcome;
    }
    Outcome Run(const std::vector<std::string>& command) {
        Seen seen;
        return Run(command, seen);
    }

    TempTree tree;
};

// The command the wizard builds runs as the wizard's choices say; the reader gets the
// progress, the entries and the very summary the runner shows.
TEST_F(PrivilegedRunTest, CleansWithTheWizardsCommandAndTellsItAsItGoes) {
    // Far larger than the file system's use: the percentage moves, so a progress line
    // comes however fast the run is.
    tree.File("drive/big.tmp", 1LL << 36);
    Seen seen;
    const Outcome r = Run(Command(Choices()), seen);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.end.result, PrivilegedRunResult::Finished) << r.end.message;
    EXPECT_FALSE(tree.Exists("drive/junk.tmp"));
    EXPECT_FALSE(tree.Exists("drive/big.tmp"));
    EXPECT_FALSE(tree.Exists("drive/sub/old.bak"));
    EXPECT_TRUE(tree.Exists("drive/keep.txt"));
    EXPECT_TRUE(tree.Exists("drive/kept/also.tmp")) << "kept by the keep file";
    EXPECT_TRUE(tree.Exists("drive/Sweepkin.log"));
    ASSERT_FALSE(seen.progress.empty());
    EXPECT_GT(seen.progress.front().first, 0);
    EXPECT_EQ(seen.progress.front().second, tree.Path("drive") + "/");
    EXPECT_EQ(seen.entries.size(), 3u);
    ASSERT_FALSE(r.summary.empty());
    EXPECT_EQ(r.err.rfind(r.summary + "\n", 0), 0u) << r.err;
}

// Nothing runs when the user says no to pkexec, or when anything the user controls
// asks for more than the wizard's choices; each refusal says why.
TEST_F(PrivilegedRunTest, RefusesEverythingButTheWizardsChoices) {
    const std::string pkexec = SWEEPKIN_FAKE_PKEXEC, runner = SWEEPKIN_RUN;
    std::vector<std::string> command = Command(Choices());
    const std::string keepFile = tree.Path("keep-list");
    const auto with = [&](std::vector<std::string> extra) {
        std::vector<std::string> words = command;
        words.insert(words.end(), extra.begin(), extra.end());
        return words;
    };
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::vector<std::string> command;
        PrivilegedRunResult result;
        std::string err;  // a part of standard error
    };
    const bool root = ::geteuid() == 0;
    const Case cases[] = {
        {"dismissed", [&] { tree.SetEnv("FAKE_PKEXEC_ANSWER", "dismiss"); }, command,
         PrivilegedRunResult::Dismissed, ""},
        {"not authorised", [&] { tree.SetEnv("FAKE_PKEXEC_ANSWER", "refuse"); }, command,
         PrivilegedRunResult::NotAuthorized, ""},
        {"another option", [] {}, with({"--json", tree.Path("drive/out.json")}),
         PrivilegedRunResult::Refused, "does not take '--json'"},
        {"not through pkexec", [] {}, std::vector<std::string>(command.begin() + 1, command.end()),
         PrivilegedRunResult::Refused, "through pkexec only"},
        {"another mode through pkexec",
         [] {},
         {pkexec, runner, "--drive", tree.Path("drive"), "--level", "2", "--no-default"},
         PrivilegedRunResult::Refused,
         "makes only a privileged run"},
        {"keep file a link",
         [&] {
             std::filesystem::rename(keepFile, tree.Path("real-keep-list"));
             tree.Link("keep-list", tree.Path("real-keep-list"));
         },
         command, PrivilegedRunResult::Refused, "is a symbolic link"},
        {"keep file writable by the group", [&] { ::chmod(keepFile.c_str(), 0620); }, command,
         PrivilegedRunResult::Refused, "may be written by others"},
        {"keep file writable by all", [&] { ::chmod(keepFile.c_str(), 0602); }, command,
         PrivilegedRunResult::Refused, "may be written by others"},
        {"keep file a FIFO",
         [&] {
             std::filesystem::remove(keepFile);
             tree.Fifo("keep-list");
         },
         command, PrivilegedRunResult::Refused, "is not a regular file"},
        {"keep file too long", [&] { tree.File("keep-list", (1 << 20) + 1, 0600); }, command,
         PrivilegedRunResult::Refused, "is larger than 1024 KiB"},
        {"keep file of another pattern", [&] { std::ofstream(keepFile) << "relative\n"; }, command,
         PrivilegedRunResult::Refused, "line 1 of the keep file"},
        {"keep file missing", [&] { std::filesystem::remove(keepFile); }, command,
         PrivilegedRunResult::Refused, "cannot be opened"},
        {"keep file with CR LF line ends",
         [&] { std::ofstream(keepFile) << tree.Path("drive/junk.tmp") << "\r\n"; }, command,
         PrivilegedRunResult::Refused, "line 1 of the keep file: holds a carriage return"},
        // The drive or the log would take descriptor 1 and get what the run prints.
        {"standard output closed", [] {},
         [&] {
             std::vector<std::string> closed = {"/bin/sh", "-c", "exec \"$0\" \"$@\" >&-"};
             closed.insert(closed.end(), command.begin(), command.end());
             return closed;
         }(),
         PrivilegedRunResult::Refused, "standard output is closed"},
        {"keep file of another user",
         [&] {
             if (root) ::chown(keepFile.c_str(), 65534, 65534);
         },
         command, root ? PrivilegedRunResult::Refused : PrivilegedRunResult::Finished,
         root ? "belongs to another user" : ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.result == PrivilegedRunResult::Finished) continue;  // needs root to arrange
        command = Command(Choices());                             // a fresh keep file
        c.arrange();
        const Outcome r = Run(c.command);
        EXPECT_EQ(r.end.result, c.result) << r.end.message << "\n" << r.err;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        EXPECT_TRUE(tree.Exists("drive/junk.tmp")) << "nothing ran";
        EXPECT_FALSE(tree.Exists("drive/Sweepkin.log"));
        tree.UnsetEnv("FAKE_PKEXEC_ANSWER");
    }
}

// Closing the runner's standard input is Cancel: the run stops after the entry at hand,
// tells so, and keeps its log, as Ctrl-C does.
TEST_F(PrivilegedRunTest, ClosingStandardInputCancels) {
    constexpr int kFiles = 5000;
    for (int i = 0; i < kFiles; ++i) tree.File("drive/many/f" + std::to_string(i) + ".tmp", 1);
    OptionValues values = Choices();
    values.keep.clear();
    Child child = Start(Command(values), "", tree.Path("stderr"));
    ASSERT_GT(child.pid, 0);
    // Each line reaches the pipe as its entry is handled: once the pipe is full the run
    // is well into the drive and waits on it, and it is read only after the input is
    // closed, so the run is still going when it is.
    int waiting = 0;
    for (int i = 0; i < 2000 && waiting < 60 * 1024; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_EQ(::ioctl(child.output.Get(), FIONREAD, &waiting), 0);
    }
    ASSERT_GE(waiting, 60 * 1024) << "the pipe never filled";
    child.input = UniqueFd(-1);
    Seen seen;
    RunStreamReader reader(seen);
    char buffer[65536];
    ssize_t n;
    while ((n = ::read(child.output.Get(), buffer, sizeof buffer)) > 0)
        reader.Feed(std::string_view(buffer, static_cast<std::size_t>(n)));
    reader.Close();
    const std::optional<int> exitCode = Wait(child.pid);
    const std::string err = tree.Read("stderr");
    EXPECT_EQ(exitCode, 1) << err;
    EXPECT_EQ(EndOfPrivilegedRun(reader, exitCode).result, PrivilegedRunResult::Cancelled)
        << reader.Error();
    EXPECT_NE(err.find("Clean-up cancelled at the user request"), std::string::npos) << err;
    int left = 0;
    for (int i = 0; i < kFiles; ++i)
        left += tree.Exists("drive/many/f" + std::to_string(i) + ".tmp");
    EXPECT_GT(left, 0);
    EXPECT_LT(left, kFiles);
    EXPECT_EQ(std::count_if(seen.entries.begin(), seen.entries.end(),
                            [](const std::string& path) {
                                return path.find("/many/f") != std::string::npos;
                            }),
              kFiles - left)
        << "each one removed told";
    EXPECT_TRUE(tree.Exists("drive/Sweepkin.log"));
}

// A log the drive's root refuses (here a link in its place) goes to the state folder,
// and the summary's note says where; the link is left as it was.
TEST_F(PrivilegedRunTest, ALogTheRootRefusesGoesToTheStateFolderAndTheNoteSaysSo) {
    tree.Link("drive/Sweepkin.log", tree.Path("elsewhere"));
    const Outcome r = Run(Command(Choices()));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::string log = tree.Path("state/sweepkin/Sweepkin.log");
    EXPECT_TRUE(tree.Exists("state/sweepkin/Sweepkin.log"));
    EXPECT_FALSE(tree.Exists("elsewhere"));
    EXPECT_NE(r.summary.find("could not be created at the root of the drive; it is at " + log),
              std::string::npos)
        << r.summary;
}

// The runner's own readers take a privileged run's stream: a listing made as the
// administrator is applied by a later run.
TEST_F(PrivilegedRunTest, ItsListingIsAPlanTheRunnerApplies) {
    tree.File("drive/big.tmp", 1LL << 36);
    OptionValues listing = Choices();
    listing.aggressiveness = 0;
    const Outcome listed = Run(Command(listing));
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    const std::string plan = tree.Read("stdout");
    ASSERT_NE(plan.find("\"type\":\"progress\""), std::string::npos) << plan;
    std::ofstream(tree.Path("plan.json")) << plan;
    EXPECT_TRUE(tree.Exists("drive/junk.tmp"));
    const Outcome applied = Run({SWEEPKIN_RUN, "--apply", tree.Path("plan.json"), "--level", "2"});
    EXPECT_EQ(applied.exitCode, 0) << applied.err;
    EXPECT_FALSE(tree.Exists("drive/junk.tmp"));
    EXPECT_FALSE(tree.Exists("drive/big.tmp"));
    EXPECT_TRUE(tree.Exists("drive/kept/also.tmp"));
}

}  // namespace
}  // namespace sweepkin
