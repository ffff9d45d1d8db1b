// The wizard's side of a privileged run: the stream the runner writes read back line
// by line, however it is cut, to the calls and the summary the runner's own display
// gets, every stream it cannot follow an error with its cause; what became of the
// run from the stream and the exit status; and the pkexec command the wizard starts.
#include "engine/run_stream.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/json_report.h"
#include "engine/summary.h"

namespace sweepkin {
namespace {

const std::string kRun =
    R"({"type":"run","format":"sweepkin-report","version":3,"program":"1.1.0","drive":"/d",)"
    R"("mountPoint":"/","level":2,"kinds":["temporary"],"defaultLocations":false,)"
    R"("report":"create","started":"2026-12-14T05:35:18Z","invokingUser":1000})";
const std::string kListingRun =
    R"({"type":"run","format":"sweepkin-report","version":1,"program":"1.1.0","drive":"/d",)"
    R"("mountPoint":"/","level":0,"kinds":["temporary"],"defaultLocations":false,)"
    R"("report":"create","started":"2026-12-14T05:35:18Z"})";
const std::string kProgress = R"({"type":"progress","percent":42,"folder":"/d/cache/"})";
const std::string kEntry =
    R"({"type":"entry","path":"/d/a.tmp","status":"removed","size":2,"device":1,"inode":2,)"
    R"("modified":3})";

std::string End(const std::string& result) {
    return R"({"type":"end","result":")" + result +
           R"(","processedFiles":8,"kBytesProcessed":1,"cleanedFiles":5,"kBytesFreed":1,)"
           R"("errorsFound":0,"elapsedSeconds":2,"notes":["A note."]})";
}

std::string Lines(std::initializer_list<std::string> lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// Each call as a word, in order.
class RecordingStream final : public RunStreamObserver {
  public:
    std::vector<std::string> calls;

    void Started(const JsonRunLine& run) override {
        calls.push_back("started " + std::to_string(run.invokingUser.value_or(-1)));
    }
    void Progress(int percent, std::string_view folder) override {
        calls.push_back("progress " + std::to_string(percent) + " " + std::string(folder));
    }
    void Entry(const JsonEntryLine& entry) override { calls.push_back("entry " + entry.path); }
    void Finished(const JsonEndLine& end) override {
        calls.push_back("end " + std::to_string(end.cleanedFiles));
    }
};

struct Read {
    std::vector<std::string> calls;
    std::string error;
    PrivilegedRunEnd end;
};

// `piece`: the size of each Feed, 0 for the whole text at once.
Read ReadStream(const std::string& text, std::optional<int> exitCode, std::size_t piece,
                std::size_t longest) {
    RecordingStream observer;
    RunStreamReader reader(observer, longest);
    if (piece == 0) {
        reader.Feed(text);
    } else {
        for (std::size_t at = 0; at < text.size(); at += piece)
            reader.Feed(std::string_view(text).substr(at, piece));
    }
    reader.Close();
    return {observer.calls, reader.Error(), EndOfPrivilegedRun(reader, exitCode)};
}

TEST(RunStream, ReadsWhatTheStreamSaysOrWhyItCannot) {
    using R = PrivilegedRunResult;
    const std::vector<std::string> whole = {"started 1000", "progress 42 /d/cache/",
                                            "entry /d/a.tmp", "end 5"};
    const std::string longEntry =
        R"({"type":"entry","path":"/d/)" + std::string(400, 'a') +
        R"(","status":"removed","size":2,"device":1,"inode":2,"modified":3})";
    struct Case {
        const char* name;
        std::string text;
        std::optional<int> exitCode;
        R result;
        std::string error;  // a part of the reader's error; empty: none
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"finished", Lines({kRun, kProgress, kEntry, End("finished")}), 0, R::Finished, "", whole},
        {"cancelled",
         Lines({kRun, kProgress, End("cancelled")}),
         1,
         R::Cancelled,
         "",
         {"started 1000", "progress 42 /d/cache/", "end 5"}},
        {"incomplete",
         Lines({kRun, End("incomplete")}),
         3,
         R::Incomplete,
         "",
         {"started 1000", "end 5"}},
        {"lines lost",
         Lines({kRun, End("finished")}),
         3,
         R::Incomplete,
         "",
         {"started 1000", "end 5"}},
        {"killed",
         Lines({kRun, kProgress}),
         std::nullopt,
         R::Broken,
         "the stream ends before its end line",
         {"started 1000", "progress 42 /d/cache/"}},
        {"broken off",
         Lines({kRun}) + R"({"type":"ent)",
         0,
         R::Broken,
         "line 2 breaks off",
         {"started 1000"}},
        {"garbage", "Password: \n", 0, R::Broken, "line 1: ", {}},
        {"no run line first", Lines({kProgress, kRun}), 0, R::Broken, "opens with no run line", {}},
        {"another run's report",
         Lines({kListingRun, End("finished")}),
         0,
         R::Broken,
         "not a privileged run's",
         {}},
        {"two run lines", Lines({kRun, kRun}), 0, R::Broken, "a second run line", {"started 1000"}},
        {"after the end",
         Lines({kRun, End("finished"), kProgress}),
         0,
         R::Broken,
         "line 3: a line follows the end line",
         {"started 1000", "end 5"}},
        {"unknown line",
         Lines({kRun, R"({"type":"stats"})"}),
         0,
         R::Broken,
         "unknown type",
         {"started 1000"}},
        {"bad progress",
         Lines({kRun, R"({"type":"progress","percent":-1,"folder":"/d/"})"}),
         0,
         R::Broken,
         "\"percent\" is out of range",
         {"started 1000"}},
        // The over-long line stops the reader before it takes the whole line in.
        {"over-long line",
         Lines({kRun, longEntry, End("finished")}),
         0,
         R::Broken,
         "line 2 is longer than 300 bytes",
         {"started 1000"}},
        {"dismissed", "", kPkexecDismissed, R::Dismissed, "ends before its end line", {}},
        {"not authorised",
         "",
         kPkexecNotAuthorized,
         R::NotAuthorized,
         "ends before its end line",
         {}},
        {"arguments refused", "", 2, R::Refused, "ends before its end line", {}},
        {"no output", "", std::nullopt, R::Broken, "the stream ends before its end line", {}},
    };
    for (const Case& c : cases) {
        for (const std::size_t piece : {std::size_t{0}, std::size_t{1}, std::size_t{7}}) {
            SCOPED_TRACE(std::string(c.name) + ", fed in pieces of " + std::to_string(piece));
            const Read read = ReadStream(c.text, c.exitCode, piece, 300);
            EXPECT_EQ(read.calls, c.calls);
            EXPECT_EQ(read.end.result, c.result) << read.end.message;
            if (c.error.empty())
                EXPECT_EQ(read.error, "");
            else
                EXPECT_NE(read.error.find(c.error), std::string::npos) << read.error;
            // Words beyond the summary only where the end line does not say it all.
            EXPECT_EQ(read.end.message.empty(), c.result == R::Finished ||
                                                    c.result == R::Cancelled ||
                                                    std::string(c.name) == "incomplete")
                << read.end.message;
        }
    }
}

// Captures what a stream writes, as the runner's standard output would.
struct Captured {
    std::string text;
    static ssize_t Write(void* cookie, const char* data, std::size_t size) {
        static_cast<Captured*>(cookie)->text.append(data, size);
        return static_cast<ssize_t>(size);
    }
    std::FILE* Open() {
        return ::fopencookie(this, "w", {nullptr, &Captured::Write, nullptr, nullptr});
    }
};

class NoDisplay final : public RunObserver {
  public:
    void Started() override {}
    void Progress(int, std::string_view) override {}
    void DefaultLocationsDone() override {}
    void Finished(const RunReport&) override {}
    void OpenLog(const std::string&) override {}
};

// What the runner writes, read back: the same summary and notes the runner shows, the
// exact bytes of a folder that is no UTF-8, and the invoking user.
TEST(RunStream, GivesTheRunnersOwnSummaryAndNotes) {
    Captured out;
    std::FILE* file = out.Open();
    NoDisplay display;
    JsonRunLine run;
    run.drive = "/srv/d\xff";
    run.level = 2;
    run.temporary = true;
    run.invokingUser = 1000;
    JsonReport writer(file, nullptr, run, display);
    writer.Started();
    writer.Progress(7, "/srv/d\xff/x/");
    RunReport report;
    report.drive = run.drive;
    report.outcome = RunOutcome::Cancelled;
    report.counts = {.processedFiles = 52113,
                     .kBytesProcessed = 8123456,
                     .cleanedFiles = 12,
                     .bytesFreed = 3 << 20,
                     .usedKBytes = 100,
                     .elapsedMilliseconds = 75000};
    report.failures.notRemoved = 2;
    report.failures.Add(FailureKind::Remove, "/srv/d\xff/locked",
                        std::make_error_code(std::errc::permission_denied));
    report.failures.Add(FailureKind::Remove, "/srv/d\xff/other",
                        std::make_error_code(std::errc::permission_denied));
    report.log = {.path = "/root/.local/state/sweepkin/Sweepkin.log", .atRoot = false};
    writer.Finished(report);
    std::fclose(file);

    RecordingStream observer;
    RunStreamReader reader(observer);
    ASSERT_TRUE(reader.Feed(out.text)) << reader.Error();
    reader.Close();
    ASSERT_EQ(reader.Error(), "");
    ASSERT_TRUE(reader.Run() && reader.End());
    EXPECT_EQ(reader.Run()->invokingUser, 1000);
    EXPECT_EQ(reader.Run()->drive, "/srv/d\xff");
    EXPECT_EQ(observer.calls[1], "progress 7 /srv/d\xff/x/");
    const std::string shown = FormatSummary(report) + FormatRunNotes(report);
    EXPECT_NE(shown.find("it is at /root/.local/state/sweepkin/Sweepkin.log"), std::string::npos);
    EXPECT_EQ(StreamSummary(*reader.Run(), *reader.End()), shown);
    EXPECT_EQ(EndOfPrivilegedRun(reader, 1).result, PrivilegedRunResult::Cancelled);
}

// Progress lines only in a privileged run's stream, at most one a tenth of a second
// however often the run reports; another run's report stays as it was.
TEST(RunStream, ProgressLinesComeAtTheTerminalsRate) {
    for (const bool privileged : {false, true}) {
        Captured out;
        std::FILE* file = out.Open();
        NoDisplay display;
        JsonRunLine run;
        if (privileged) run.invokingUser = 0;
        JsonReport writer(file, nullptr, run, display);
        writer.Started();
        for (int i = 0; i < 1000; ++i) writer.Progress(i / 10, "/d/");
        std::this_thread::sleep_for(std::chrono::milliseconds(110));
        writer.Progress(100, "/d/");
        writer.Finished(RunReport{});
        std::fclose(file);
        std::size_t progress = 0;
        for (std::size_t at = out.text.find("\"type\":\"progress\""); at != std::string::npos;
             at = out.text.find("\"type\":\"progress\"", at + 1))
            ++progress;
        EXPECT_EQ(progress, privileged ? 2u : 0u);
        EXPECT_NE(out.text.find(privileged ? "\"version\":3" : "\"version\":1"), std::string::npos);
    }
}

TEST(RunStream, TheReportFormatsVersionsEachTakeTheirOwnKeys) {
    const std::string trashRun =
        R"({"type":"run","format":"sweepkin-report","version":2,"program":"1.1.0","drive":"/d",)"
        R"("mountPoint":"/","level":2,"kinds":[],"defaultLocations":false,"toTrash":true,)"
        R"("report":"create","started":"x"})";
    const auto with = [](std::string line, const std::string& from, const std::string& to) {
        return line.replace(line.find(from), from.size(), to);
    };
    const std::pair<std::string, bool> lines[] = {
        {kRun, true},
        {with(kRun, R"("report")", R"("toTrash":true,"report")"), true},
        {with(kRun, R"("report")", R"("toTrash":false,"report")"), false},
        {with(kRun, R"(,"invokingUser":1000)", ""), false},
        {with(kRun, "1000", "4294967295"), false},
        {with(kRun, "1000", "-1"), false},
        {with(kListingRun, R"("started")", R"("invokingUser":0,"started")"), false},
        {with(trashRun, R"("started")", R"("invokingUser":0,"started")"), false},
        {trashRun, true},
    };
    for (const auto& [line, taken] : lines) {
        const JsonResult<JsonRunLine> run = ParseRunLine(line);
        EXPECT_EQ(run.value.has_value(), taken) << line << ": " << run.error;
        if (run.value) {
            std::string again;
            ASSERT_TRUE(AppendJsonRunLine(again, *run.value));
            EXPECT_EQ(again, line + "\n") << "written back as read";
        }
    }
}

// Choices that are not the engine's defaults, so that each option is seen.
OptionValues Choices() {
    return {.drive = "/srv/data",
            .temporary = true,
            .unneeded = false,
            .installation = true,
            .cleanDefault = false,
            .aggressiveness = 3,
            .report = ReportMode::Disabled,
            .serverMode = true,
            .toTrash = false,
            .keep = {"/srv/data/keep", "**/.git"},
            .trashDays = 9};
}

TEST(PrivilegedRunCommand, BuildsTheExactCommandFromTheChoices) {
    const PrivilegedRunCommand command("/opt/sweepkin/bin/sweepkin-run", "/tests/fake-pkexec");
    const std::vector<std::string> expected = {"/tests/fake-pkexec",
                                               "/opt/sweepkin/bin/sweepkin-run",
                                               "--privileged-run",
                                               "--drive",
                                               "/srv/data",
                                               "--kinds",
                                               "temporary,installation",
                                               "--level",
                                               "3",
                                               "--no-default",
                                               "--report",
                                               "disabled",
                                               "--server",
                                               "--keep-file",
                                               "/tmp/keep"};
    const FixedOptions options(Choices());
    EXPECT_EQ(command.Arguments(options, "/tmp/keep"), expected);
    EXPECT_EQ(PrivilegedRunCommand::Problem(options), "");
    EXPECT_EQ(KeepFileText(options.KeepPatterns()), "/srv/data/keep\n**/.git\n");
    // Without patterns, no keep file.
    std::vector<std::string> none = command.Arguments(options, "");
    EXPECT_EQ(none, std::vector<std::string>(expected.begin(), expected.end() - 2));
    // Server mode only where it is chosen.
    OptionValues foreground = Choices();
    foreground.serverMode = false;
    std::vector<std::string> withoutServer = expected;
    std::erase(withoutServer, "--server");
    EXPECT_EQ(command.Arguments(FixedOptions(foreground), "/tmp/keep"), withoutServer);
    // The runner where the build installs it.
    const std::string installed = PrivilegedRunCommand().Runner();
    EXPECT_TRUE(installed.starts_with("/") && installed.ends_with("/sweepkin-run")) << installed;
}

TEST(PrivilegedRunCommand, SaysWhyAChoiceCannotRunAsAdministratorAndStillPassesItOn) {
    struct Case {
        const char* name;
        void (*change)(OptionValues&);
        std::string problem;   // a part of it
        std::string argument;  // what the runner gets, for it to refuse
    };
    const Case cases[] = {
        {"to the trash", [](OptionValues& v) { v.toTrash = true; }, "trash", "--to-trash"},
        {"default locations", [](OptionValues& v) { v.cleanDefault = true; }, "default locations",
         "--default"},
        {"viewer", [](OptionValues& v) { v.report = ReportMode::View; }, "report log", "view"},
        {"no kind", [](OptionValues& v) { v.temporary = v.installation = false; },
         "No kind of file", ""},
        {"line break in a pattern", [](OptionValues& v) { v.keep.push_back("/a\n/b"); },
         "line break", "--keep-file"},
    };
    const PrivilegedRunCommand command("/r", "/p");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OptionValues values = Choices();
        c.change(values);
        const FixedOptions options(values);
        EXPECT_NE(PrivilegedRunCommand::Problem(options).find(c.problem), std::string::npos)
            << PrivilegedRunCommand::Problem(options);
        const std::vector<std::string> words = command.Arguments(options, "/k");
        EXPECT_NE(std::find(words.begin(), words.end(), c.argument), words.end());
    }
    // A listing moves nothing, to the trash or elsewhere.
    OptionValues listing = Choices();
    listing.aggressiveness = 0;
    listing.toTrash = true;
    const std::vector<std::string> words = command.Arguments(FixedOptions(listing), "");
    EXPECT_EQ(std::find(words.begin(), words.end(), "--to-trash"), words.end());
    EXPECT_EQ(PrivilegedRunCommand::Problem(FixedOptions(listing)), "");
}

}  // namespace
}  // namespace sweepkin
