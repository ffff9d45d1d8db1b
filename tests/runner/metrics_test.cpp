// The --metrics file: what MetricsText writes, checked by a strict reader of the
// exposition format written here apart from the program's own (and by promtool where
// the machine has it); what a run carries on from the file before it; replacing the
// file in one step; and --metrics on the runner's command line, end to end on
// fixture drives.
#include "runner/metrics.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/text.h"
#include "engine/utf8.h"
#include "runner/platform.h"
#include "tests/support/spawn.h"
#include "tests/support/temp_tree.h"

namespace sweepkin {
namespace {

using testing::Result;
using testing::TempTree;

// A sample as the format means it: label values unescaped, the value as written.
struct Sample {
    std::string name;
    std::map<std::string, std::string> labels;
    std::string value;
};

// Reads the text exposition format strictly: each line a comment, a HELP or a TYPE
// line, or `name{labels} value` with no timestamp (the textfile collector takes
// none); names and labels well-formed, label values valid UTF-8 with only \\, \"
// and \n escaped; each family's TYPE before its samples, its samples together, no
// series twice, every counter named ..._total. Each breach is one entry in `errors`.
struct Exposition {
    std::vector<Sample> samples;
    std::vector<std::string> errors;

    explicit Exposition(const std::string& text) {
        static const std::regex comment(R"(#( .*)?)");
        static const std::regex help(R"(# HELP ([a-zA-Z_:][a-zA-Z0-9_:]*) ([^\\]|\\[\\n])*)");
        static const std::regex type(
            R"(# TYPE ([a-zA-Z_:][a-zA-Z0-9_:]*) (counter|gauge|histogram|summary|untyped))");
        static const std::regex sample(
            R"(([a-zA-Z_:][a-zA-Z0-9_:]*)(\{(.*)\})? ([-+]?([0-9]+(\.[0-9]*)?([eE][-+]?[0-9]+)?|Inf)|NaN))");
        static const std::regex label(
            R"(([a-zA-Z_][a-zA-Z0-9_]*)="((?:[^"\\\n]|\\[\\"n])*)\"(,|$))");
        if (!text.empty() && !text.ends_with('\n')) errors.push_back("no line feed at the end");
        std::map<std::string, std::string> types;
        std::set<std::string> helped, ended, series;
        std::string current;
        std::size_t lineNumber = 0;
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t end = std::min(text.find('\n', at), text.size());
            const std::string line = text.substr(at, end - at);
            at = end + 1;
            const std::string where = "line " + std::to_string(++lineNumber) + ": ";
            std::smatch m;
            if (std::regex_match(line, m, type)) {
                const std::string name = m[1].str();
                if (types.count(name) || ended.count(name) || current == name)
                    errors.push_back(where + "a TYPE again or after its samples");
                types[name] = m[2].str();
            } else if (std::regex_match(line, m, help)) {
                if (!helped.insert(m[1].str()).second) errors.push_back(where + "a HELP again");
            } else if (line.starts_with("# HELP") || line.starts_with("# TYPE")) {
                errors.push_back(where + "a bad HELP or TYPE line");
            } else if (std::regex_match(line, comment)) {
            } else if (std::regex_match(line, m, sample)) {
                Sample s{m[1], {}, m[4]};
                if (s.name != current) {
                    if (!current.empty()) ended.insert(current);
                    current = s.name;
                    if (ended.count(s.name)) errors.push_back(where + "the family's samples apart");
                }
                if (!types.count(s.name)) errors.push_back(where + "a sample before its TYPE");
                if (types[s.name] == "counter" && !s.name.ends_with("_total"))
                    errors.push_back(where + "a counter without _total");
                std::string labels = m[3];
                for (std::smatch l; !labels.empty(); labels = l.suffix()) {
                    if (!std::regex_search(labels, l, label) || l.position(0) != 0) {
                        errors.push_back(where + "bad labels: " + labels);
                        break;
                    }
                    std::string value;
                    const std::string raw = l[2];
                    for (std::size_t i = 0; i < raw.size(); ++i)
                        value += raw[i] != '\\' ? raw[i] : raw[++i] == 'n' ? '\n' : raw[i];
                    if (!IsValidUtf8(value)) errors.push_back(where + "a label value of no UTF-8");
                    if (!s.labels.emplace(l[1], value).second)
                        errors.push_back(where + "a label twice");
                }
                std::string key = s.name;
                for (const auto& [k, v] : s.labels) key += "\n" + k + "=" + v;
                if (!series.insert(key).second) errors.push_back(where + "a series twice");
                samples.push_back(std::move(s));
            } else {
                errors.push_back(where + "no line of the format: " + line);
            }
        }
    }

    // The value of `name` for `drive`, with `label` ("key=value") if given; nullopt
    // when there is no such sample.
    std::optional<std::string> Value(const std::string& name, const std::string& drive,
                                     const std::string& label = {}) const {
        for (const Sample& s : samples) {
            if (s.name != name || !s.labels.count("drive") || s.labels.at("drive") != drive)
                continue;
            const std::size_t equals = label.find('=');
            if (label.empty()
                    ? s.labels.size() == 1
                    : s.labels.size() == 2 && s.labels.count(label.substr(0, equals)) &&
                          s.labels.at(label.substr(0, equals)) == label.substr(equals + 1))
                return s.value;
        }
        return std::nullopt;
    }
};

// promtool's own check, where the Debian package prometheus put it on the PATH; the
// reason it could not run otherwise.
std::optional<std::string> PromtoolProblems(TempTree& tree, const std::string& text,
                                            std::string& skipped) {
    if (std::system("command -v promtool >/dev/null 2>&1") != 0) {
        skipped = "promtool is not on the PATH (Debian: apt-get install prometheus)";
        return std::nullopt;
    }
    std::ofstream(tree.Path("promtool-input.prom")) << text;
    const Result r = testing::WaitAndReadBack(
        testing::SpawnInto(tree, {"sh", "-c", "promtool check metrics < \"$1\"", "sh",
                                  tree.Path("promtool-input.prom")}),
        tree);
    return r.status == 0 ? std::string() : r.out + r.err;
}

struct WriterCase {
    const char* what;
    RunReport report;
    CarriedMetrics carried;
    // name, a second label or "", the value written or nullopt for no such sample
    std::vector<std::tuple<std::string, std::string, std::optional<std::string>>> expected;
};

RunReport Report(std::string drive, RunOutcome outcome, RunKind kind) {
    RunReport report;
    report.drive = std::move(drive);
    report.outcome = outcome;
    report.kind = kind;
    return report;
}

std::vector<WriterCase> WriterCases() {
    std::vector<WriterCase> cases;
    {
        WriterCase c{"a finished removing run adds to the totals it carries", {}, {}, {}};
        c.report = Report("/srv/data", RunOutcome::Finished, RunKind::Removing);
        c.report.counts = {.processedFiles = 120, .cleanedFiles = 30, .bytesFreed = 5242887};
        c.report.failures.unexamined = 1;
        c.report.failures.notEntered = 2;
        c.report.failures.notRemoved = 3;
        c.report.leftAlone.systemEntries = 4;
        c.report.measured = {.usedKBytesBefore = 10000, .usedKBytesAfter = 4000, .noiseKBytes = 8};
        c.carried = {.lastSuccess = 100, .totals = {1000, 200, 5, 3, 1}};
        c.expected = {{"sweepkin_run_result", "result=finished", "1"},
                      {"sweepkin_run_result", "result=cancelled", "0"},
                      {"sweepkin_run_result", "result=incomplete", "0"},
                      {"sweepkin_run_result", "result=failed", "0"},
                      {"sweepkin_run_last_success_timestamp_seconds", "", "1797000000"},
                      {"sweepkin_run_duration_seconds", "", "65.043"},
                      {"sweepkin_entries_processed_total", "", "1120"},
                      {"sweepkin_entries_removed_total", "", "230"},
                      {"sweepkin_entries_listed_total", "", "5"},
                      {"sweepkin_entries_failed_total", "", "9"},
                      {"sweepkin_entries_kept_total", "", "5"},
                      {"sweepkin_bytes_freed", "source=counted", "5242887"},
                      {"sweepkin_bytes_freed", "source=measured", "6144000"}};
        cases.push_back(std::move(c));
    }
    {
        WriterCase c{"a cancelled run keeps the last success it carries", {}, {}, {}};
        c.report = Report("/srv/data", RunOutcome::Cancelled, RunKind::ToTrash);
        c.report.counts = {.cleanedFiles = 3, .bytesFreed = 300};
        c.report.measured = {.usedKBytesBefore = 10,
                             .usedKBytesAfter = 5};  // not shown for a trash run
        c.carried = {.lastSuccess = 1796000000, .totals = {}};
        c.expected = {{"sweepkin_run_result", "result=cancelled", "1"},
                      {"sweepkin_run_result", "result=finished", "0"},
                      {"sweepkin_run_last_success_timestamp_seconds", "", "1796000000"},
                      {"sweepkin_entries_removed_total", "", "3"},
                      {"sweepkin_bytes_freed", "source=counted", "300"},
                      {"sweepkin_bytes_freed", "source=measured", std::nullopt}};
        cases.push_back(std::move(c));
    }
    {
        WriterCase c{"an incomplete run that carries nothing has no last success", {}, {}, {}};
        c.report = Report("/srv/data", RunOutcome::Incomplete, RunKind::Removing);
        c.report.failures.notEntered = 1;
        // Below the run's own writes the drive's figure says nothing.
        c.report.measured = {.usedKBytesBefore = 100, .usedKBytesAfter = 96, .noiseKBytes = 8};
        c.expected = {{"sweepkin_run_result", "result=incomplete", "1"},
                      {"sweepkin_run_last_success_timestamp_seconds", "", std::nullopt},
                      {"sweepkin_entries_failed_total", "", "1"},
                      {"sweepkin_bytes_freed", "source=measured", "0"}};
        cases.push_back(std::move(c));
    }
    {
        WriterCase c{"a listing run lists and removes nothing", {}, {}, {}};
        c.report = Report("/", RunOutcome::Finished, RunKind::Listing);
        c.report.counts.processedFiles = 50;
        c.report.listing = {.entries = 7, .bytes = 7000, .readOnly = 1, .inUse = 1};
        c.expected = {{"sweepkin_entries_processed_total", "", "50"},
                      {"sweepkin_entries_listed_total", "", "7"},
                      {"sweepkin_entries_removed_total", "", "0"},
                      {"sweepkin_entries_failed_total", "", "0"},
                      {"sweepkin_bytes_freed", "source=counted", "0"},
                      {"sweepkin_bytes_freed", "source=measured", std::nullopt},
                      {"sweepkin_run_last_success_timestamp_seconds", "", "1797000000"}};
        cases.push_back(std::move(c));
    }
    {
        // The label is the drive as the report log shows it: UTF-8 whatever the name.
        WriterCase c{
            "a drive named with a quote, a backslash, a line feed and no UTF-8", {}, {}, {}};
        c.report =
            Report("/mnt/a\"b\\c\nd\xff\xfe\xc3\xa9", RunOutcome::NoDrive, RunKind::Removing);
        c.report.plan.kept = 2;
        c.expected = {{"sweepkin_run_result", "result=failed", "1"},
                      {"sweepkin_entries_kept_total", "", "2"},
                      {"sweepkin_run_last_success_timestamp_seconds", "", std::nullopt}};
        cases.push_back(std::move(c));
    }
    return cases;
}

TEST(MetricsText, EachRunIsWellFormedSaysWhatItDidAndReadsBack) {
    TempTree tree;
    std::string skipped;
    const MetricsRun run{.endedAt = 1797000000, .durationMilliseconds = 65043};
    for (const WriterCase& c : WriterCases()) {
        SCOPED_TRACE(c.what);
        const std::string text = MetricsText(c.report, run, c.carried);
        const Exposition read(text);
        EXPECT_EQ(read.errors, std::vector<std::string>()) << text;
        const std::string drive = Escaped(c.report.drive);
        for (const auto& [name, label, value] : c.expected)
            EXPECT_EQ(read.Value(name, drive, label), value) << name << " " << label << "\n"
                                                             << text;
        for (const Sample& s : read.samples) EXPECT_EQ(s.labels.at("drive"), drive) << s.name;
        if (const std::optional<std::string> problems = PromtoolProblems(tree, text, skipped)) {
            EXPECT_EQ(*problems, "") << text;
        }

        // What the next run carries on is what this one wrote.
        const CarriedMetrics carried = ReadCarriedMetrics(text, c.report.drive);
        const std::optional<std::string> last =
            read.Value("sweepkin_run_last_success_timestamp_seconds", drive);
        EXPECT_EQ(carried.lastSuccess ? std::optional(std::to_string(*carried.lastSuccess))
                                      : std::nullopt,
                  last);
        const char* counters[] = {"processed", "removed", "listed", "failed", "kept"};
        for (std::size_t i = 0; i < kMetricsCounters; ++i)
            EXPECT_EQ(std::to_string(carried.totals[i]),
                      read.Value(std::string("sweepkin_entries_") + counters[i] + "_total", drive))
                << counters[i];
    }
    if (!skipped.empty()) GTEST_SKIP() << "checked by the reader alone: " << skipped;
}

// Only a whole file of ours carries anything on, and only for its own drive: any
// other file starts the counters again rather than adding to numbers it cannot vouch
// for.
TEST(MetricsText, NothingIsCarriedFromAFileThatIsNotWhollyOurs) {
    RunReport report = Report("/srv/data", RunOutcome::Finished, RunKind::Removing);
    report.counts.cleanedFiles = 4;
    const std::string ours = MetricsText(report, {.endedAt = 1797000000}, {});
    ASSERT_EQ(ReadCarriedMetrics(ours, "/srv/data").totals[1], 4);
    ASSERT_EQ(ReadCarriedMetrics(ours, "/srv/data").lastSuccess, 1797000000);

    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = ours;
        return text.replace(text.find(from), from.size(), to);
    };
    // A counter held at the largest value reads back as it is.
    EXPECT_EQ(ReadCarriedMetrics(replaced("_removed_total{drive=\"/srv/data\"} 4",
                                          "_removed_total{drive=\"/srv/data\"} "
                                          "9223372036854775807"),
                                 "/srv/data")
                  .totals[1],
              INT64_MAX);
    const std::pair<const char*, std::string> texts[] = {
        {"empty", ""},
        {"without the first line", ours.substr(ours.find('\n') + 1)},
        {"cut short", ours.substr(0, ours.size() - 3)},
        {"a metric of another program", ours + "node_load1{drive=\"/srv/data\"} 1\n"},
        {"a HELP of another program", ours + "# HELP node_load1 load\n"},
        {"a line of no form", ours + "sweepkin_entries_removed_total 1 2 3\n"},
        {"a fraction in a counter", replaced("_removed_total{drive=\"/srv/data\"} 4",
                                             "_removed_total{drive=\"/srv/data\"} 4.5")},
        {"a negative counter", replaced("_removed_total{drive=\"/srv/data\"} 4",
                                        "_removed_total{drive=\"/srv/data\"} -4")},
        {"a counter past the largest", replaced("_removed_total{drive=\"/srv/data\"} 4",
                                                "_removed_total{drive=\"/srv/data\"} "
                                                "9223372036854775808")},
    };
    for (const auto& [what, text] : texts) {
        const CarriedMetrics carried = ReadCarriedMetrics(text, "/srv/data");
        EXPECT_EQ(carried.lastSuccess, std::nullopt) << what;
        EXPECT_EQ(carried.totals, CarriedMetrics().totals) << what;
    }
    for (const char* other : {"/srv", "/srv/data/", "/srv/data\n"}) {
        const CarriedMetrics carried = ReadCarriedMetrics(ours, other);
        EXPECT_EQ(carried.lastSuccess, std::nullopt) << other;
        EXPECT_EQ(carried.totals, CarriedMetrics().totals) << other;
    }
}

std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The file is replaced by a new one, whatever the process's mask allows, and a link
// planted at its name is replaced rather than written through.
TEST(ReplaceFileWith, ReplacesTheFileOrALinkAtItsNameReadableByAll) {
    TempTree tree;
    tree.Dir("prom");
    std::ofstream(tree.Path("victim")) << "the victim\n";
    tree.Link("prom/x.prom", tree.Path("victim"));
    const mode_t mask = ::umask(077);
    for (const std::string content : {"first\n", "second\n"}) {
        ASSERT_FALSE(ReplaceFileWith(tree.Path("prom"), "x.prom", content));
        struct stat st;
        ASSERT_EQ(::lstat(tree.Path("prom/x.prom").c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_mode & 07777, 0644u);
        EXPECT_EQ(tree.Read("prom/x.prom"), content);
        EXPECT_EQ(Names(tree.Path("prom")), std::vector<std::string>{"x.prom"}) << "nothing left";
    }
    ::umask(mask);
    EXPECT_EQ(tree.Read("victim"), "the victim\n");
}

// A failure at any step leaves what was at the name as it was, and no new file
// behind. Each replacement runs in a child, so that a file size limit can make the
// write itself fail, as a full disk would, even for root.
TEST(ReplaceFileWith, AFailureLeavesTheOldFileWholeAndNothingBehind) {
    struct Case {
        const char* what;
        std::string folder;
        rlim_t sizeLimit;  // RLIM_INFINITY for none
        int error;
    };
    TempTree tree;
    tree.Dir("prom");
    std::ofstream(tree.Path("prom/x.prom")) << "old\n";
    tree.Dir("folder/x.prom");
    tree.File("folder/x.prom/inside", 3);
    const Case cases[] = {
        {"the write fails", tree.Path("prom"), 4, EFBIG},
        {"the name is a folder", tree.Path("folder"), RLIM_INFINITY, EISDIR},
        {"the folder is missing", tree.Path("missing"), RLIM_INFINITY, ENOENT},
    };
    for (const Case& c : cases) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const rlimit limit{c.sizeLimit, c.sizeLimit};
            std::signal(SIGXFSZ, SIG_IGN);
            ::setrlimit(RLIMIT_FSIZE, &limit);
            ::_exit(ReplaceFileWith(c.folder, "x.prom", std::string(100, 'n')).value());
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << c.what;
        EXPECT_EQ(WEXITSTATUS(status), c.error) << c.what;
    }
    EXPECT_EQ(tree.Read("prom/x.prom"), "old\n");
    EXPECT_EQ(Names(tree.Path("prom")), std::vector<std::string>{"x.prom"});
    EXPECT_EQ(Names(tree.Path("folder")), std::vector<std::string>{"x.prom"});
    EXPECT_EQ(Names(tree.Path("folder/x.prom")), std::vector<std::string>{"inside"});
    EXPECT_FALSE(tree.Exists("missing"));
}

class MetricsRunTest : public ::testing::Test {
  protected:
    MetricsRunTest() {
        tree.File("drive/junk.tmp", 3000);
        tree.File("drive/keep.txt", 10);
        tree.File("drive/sub/old.bak", 10);
        tree.Dir("prom");
    }

    Result Run(std::vector<std::string> args) {
        args.insert(args.begin(), SWEEPKIN_RUN);
        return testing::WaitAndReadBack(testing::SpawnInto(tree, args), tree);
    }

    TempTree tree;
};

// Runs one after another: each writes the file whole, the counters go on from the
// file before, a listing run lists and removes nothing.
TEST_F(MetricsRunTest, EachRunReplacesTheFileAndCarriesTheCountersOn) {
    const std::string drive = tree.Path("drive");
    const std::vector<std::string> removing = {
        "--drive",  drive,          "--level",
        "2",        "--no-default", "--report",
        "disabled", "--metrics",    tree.Path("prom/sweepkin.prom")};
    const std::int64_t before = std::time(nullptr);
    Result r = Run(removing);
    ASSERT_EQ(r.status, 0) << r.err;
    Exposition first(tree.Read("prom/sweepkin.prom"));
    EXPECT_EQ(first.errors, std::vector<std::string>());
    EXPECT_EQ(first.Value("sweepkin_entries_removed_total", drive), "2");
    EXPECT_EQ(first.Value("sweepkin_run_result", drive, "result=finished"), "1");
    EXPECT_EQ(first.Value("sweepkin_bytes_freed", drive, "source=counted"), "3010");
    const std::int64_t success =
        std::stoll(first.Value("sweepkin_run_last_success_timestamp_seconds", drive).value_or("0"));
    EXPECT_GE(success, before);
    EXPECT_LE(success, std::time(nullptr));
    struct stat st;
    ASSERT_EQ(::stat(tree.Path("prom/sweepkin.prom").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);

    tree.File("drive/again.tmp", 10);
    r = Run(removing);
    ASSERT_EQ(r.status, 0) << r.err;
    tree.File("drive/listed.tmp", 10);
    std::vector<std::string> listing = removing;
    listing[3] = "0";
    r = Run(listing);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(tree.Exists("drive/listed.tmp"));
    const Exposition last(tree.Read("prom/sweepkin.prom"));
    EXPECT_EQ(last.errors, std::vector<std::string>());
    EXPECT_EQ(last.Value("sweepkin_entries_removed_total", drive), "3");
    EXPECT_EQ(last.Value("sweepkin_entries_listed_total", drive), "1");
    EXPECT_EQ(last.Value("sweepkin_bytes_freed", drive, "source=counted"), "0");
    EXPECT_EQ(Names(tree.Path("prom")), std::vector<std::string>{"sweepkin.prom"});
}

// A run refused once its options were read (its drive gone) says so, so that the last
// run's "finished" does not stand for it; the last success and the counters go on.
TEST_F(MetricsRunTest, ARefusedRunIsWrittenAsRefused) {
    const std::string drive = tree.Path("drive");
    const std::vector<std::string> args = {"--drive",  drive,          "--level",
                                           "2",        "--no-default", "--report",
                                           "disabled", "--metrics",    tree.Path("prom/s.prom")};
    ASSERT_EQ(Run(args).status, 0);
    const Exposition before(tree.Read("prom/s.prom"));
    ASSERT_EQ(::rename(drive.c_str(), tree.Path("moved").c_str()), 0);

    const Result r = Run(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "sweepkin-run: not a directory: '" + drive +
                         "'\nTry 'sweepkin-run --help' for more information.\n");
    const Exposition after(tree.Read("prom/s.prom"));
    EXPECT_EQ(after.errors, std::vector<std::string>());
    EXPECT_EQ(after.Value("sweepkin_run_result", drive, "result=refused"), "1");
    EXPECT_EQ(after.Value("sweepkin_run_result", drive, "result=finished"), "0");
    for (const char* carried :
         {"sweepkin_run_last_success_timestamp_seconds", "sweepkin_entries_removed_total"}) {
        EXPECT_TRUE(after.Value(carried, drive)) << carried;
        EXPECT_EQ(after.Value(carried, drive), before.Value(carried, drive)) << carried;
    }
}

// What can be told before the run is refused before it (status 2, nothing removed);
// a file that cannot be written at the end is said, leaves what was there, and makes
// a finished run exit with 3, as a JSON report that lost lines does.
TEST_F(MetricsRunTest, AMetricsFileThatCannotBeWrittenIsSaidAndChangesTheStatus) {
    tree.Dir("prom/folder.prom");
    tree.File("prom/folder.prom/inside", 3);
    const std::string json = tree.Path("prom/run.json");
    const std::tuple<std::string, int, std::string> cases[] = {
        {tree.Path("prom/missing/x.prom"), 2, "needs a file name in a folder that exists"},
        {tree.Path("prom/"), 2, "needs a file name in a folder that exists"},
        {tree.Path("drive/Sweepkin.log"), 2, "would take the place of the report log"},
        {tree.Path("prom/../prom/run.json"), 2, "would take the place of the report log"},
        {tree.Path("prom/folder.prom"), 3,
         "cannot write the metrics file '" + tree.Path("prom/folder.prom") + "': Is a directory"},
    };
    for (const auto& [metrics, status, message] : cases) {
        tree.File("drive/junk.tmp", 3000);
        const Result r = Run({"--drive", tree.Path("drive"), "--level", "2", "--no-default",
                              "--json", json, "--metrics", metrics});
        EXPECT_EQ(r.status, status) << metrics;
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
        EXPECT_EQ(tree.Exists("drive/junk.tmp"), status == 2) << metrics;
        EXPECT_FALSE(tree.Exists("prom/missing"));
    }
    // Only a run writes the file; beside anything else the option is refused.
    for (std::vector<std::string> other : {std::vector<std::string>{"--list-drives"},
                                           std::vector<std::string>{"--restore", "last"}}) {
        other.insert(other.end(), {"--metrics", tree.Path("prom/x.prom")});
        const Result r = Run(other);
        EXPECT_EQ(r.status, 2) << other[0];
        EXPECT_NE(r.err.find("--metrics goes with a run"), std::string::npos) << r.err;
    }
    EXPECT_EQ(Names(tree.Path("prom/folder.prom")), std::vector<std::string>{"inside"});
}

}  // namespace
}  // namespace sweepkin
