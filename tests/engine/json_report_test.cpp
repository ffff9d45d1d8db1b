// The JSON report as a run writes it: every line it could not write is counted
// exactly, nothing is written after the first failure, and an entry whose line the
// report could not hold is never acted on.
#include "engine/json_report.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/engine/cleanup_fixture.h"

namespace sweepkin {
namespace {

// A stream that takes `room` bytes, then fails every write (a disk that fills, an
// output closed part way).
struct FillingStream {
    std::string taken;
    std::size_t room = 0;

    static ssize_t Write(void* cookie, const char* data, std::size_t size) {
        auto& stream = *static_cast<FillingStream*>(cookie);
        const std::size_t fits = std::min(size, stream.room - stream.taken.size());
        if (fits == 0) return -1;
        stream.taken.append(data, fits);
        return static_cast<ssize_t>(fits);
    }
    std::FILE* Open() {
        return ::fopencookie(this, "w", {nullptr, &FillingStream::Write, nullptr, nullptr});
    }
};

class NullDisplay final : public RunObserver {
  public:
    void Started() override {}
    void Progress(int, std::string_view) override {}
    void DefaultLocationsDone() override {}
    void Finished(const RunReport&) override {}
    void OpenLog(const std::string&) override {}
};

// The run line, five entry lines and the end line, through a stream with room for the
// first `lines` lines and `extra` bytes of the next.
struct Written {
    std::string text;
    std::int64_t lost;
    bool recordsAfter;
};
Written WriteReport(std::size_t lines, std::size_t extra) {
    // Measured once with room for everything.
    static const std::string whole = [] {
        FillingStream all;
        all.room = 1 << 20;
        std::FILE* file = all.Open();
        NullDisplay display;
        JsonReport report(file, nullptr, JsonRunLine{}, display);
        report.Started();
        EntryStat stat;
        for (int i = 0; i < 5; ++i)
            report.Entry({EntryStatus::Listed, "/d/", "e" + std::to_string(i), &stat, {}, {}});
        report.Finished(RunReport{});
        std::fclose(file);
        return all.taken;
    }();
    std::size_t room = 0;
    for (std::size_t i = 0; i < lines; ++i) room = whole.find('\n', room) + 1;
    FillingStream stream;
    stream.room = room + extra;
    std::FILE* file = stream.Open();
    NullDisplay display;
    JsonReport report(file, nullptr, JsonRunLine{}, display);
    report.Started();
    EntryStat stat;
    for (int i = 0; i < 5; ++i) {
        report.Entry({EntryStatus::Listed, "/d/", "e" + std::to_string(i), &stat, {}, {}});
    }
    report.Finished(RunReport{});
    const bool recordsAfter = report.CanRecord("/d/", "next");
    std::fclose(file);
    return {stream.taken, report.LostLines(), recordsAfter};
}

TEST(JsonReportLines, LostLinesAreCountedExactlyAndNothingFollowsAFailure) {
    const struct {
        std::size_t lines, extra;
        std::int64_t lost;
    } cases[] = {
        {7, 0, 0},   // room for all
        {0, 0, 7},   // a closed output: every line lost
        {3, 0, 4},   // full after the second entry
        {3, 10, 4},  // full in the middle of the third entry: that one is lost too
        {6, 0, 1},   // only the end line lost
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.lines) + " lines + " + std::to_string(c.extra));
        const Written w = WriteReport(c.lines, c.extra);
        EXPECT_EQ(w.lost, c.lost);
        EXPECT_EQ(w.recordsAfter, c.lost == 0) << "after a failure no entry is acted on";
        // What reached the stream is whole lines, but for a torn last one.
        std::size_t whole = 0;
        for (std::size_t at = 0; (at = w.text.find('\n', at)) != std::string::npos; ++at) ++whole;
        EXPECT_EQ(static_cast<std::int64_t>(whole), 7 - c.lost);
    }
}

// An observer that cannot record one chosen name, as a report that cannot take its
// line: the run leaves that entry alone and says it is incomplete.
class RefusingDisplay final : public RunObserver {
  public:
    void Started() override {}
    void Progress(int, std::string_view) override {}
    void DefaultLocationsDone() override {}
    bool CanRecord(std::string_view, std::string_view name) override { return name != "b.tmp"; }
    void Finished(const RunReport& report) override { notes = FormatRunNotes(report); }
    void OpenLog(const std::string&) override {}
    std::string notes;
};

TEST_F(Cleanup, AnEntryTheReportCannotHoldIsNotActedOn) {
    for (const int level : {0, 1}) {
        tree.File("drive/a.tmp", 5);
        tree.File("drive/b.tmp", 5);
        values.aggressiveness = level;
        RefusingDisplay refusing;
        EXPECT_EQ(RunCleanup(FixedOptions(values), refusing, cancel, state, fs),
                  RunOutcome::Incomplete);
        EXPECT_TRUE(tree.Exists("drive/b.tmp"));
        EXPECT_EQ(tree.Exists("drive/a.tmp"), level == 0);
        EXPECT_EQ(state.leftAlone.unrecorded, 1);
        EXPECT_EQ(state.listing.entries, level == 0 ? 1 : 0);
        EXPECT_NE(refusing.notes.find("1 entry was left alone, as the run's JSON report could "
                                      "not take its line"),
                  std::string::npos)
            << refusing.notes;
    }
}

// An output that takes whole lines until line `failAt` (1: the run line), then fails
// every write, and notes at each line it takes how many of the drive's files the run
// has removed by then.
struct WatchingStream {
    std::string drive;
    std::size_t failAt = 0;
    std::vector<int> removedAtLine;

    int Removed() const {
        int left = 0;
        if (DIR* dir = ::opendir(drive.c_str())) {
            while (const dirent* entry = ::readdir(dir))
                left += std::string_view(entry->d_name).ends_with(".tmp");
            ::closedir(dir);
        }
        return kFiles - left;
    }
    static ssize_t Write(void* cookie, const char* data, std::size_t size) {
        auto& stream = *static_cast<WatchingStream*>(cookie);
        if (stream.removedAtLine.size() + 1 >= stream.failAt) return -1;
        stream.removedAtLine.push_back(stream.Removed());
        EXPECT_EQ(std::string_view(data, size).find('\n'), size - 1) << "one line a write";
        return static_cast<ssize_t>(size);
    }
    std::FILE* Open() {
        return ::fopencookie(this, "w", {nullptr, &WatchingStream::Write, nullptr, nullptr});
    }

    static constexpr int kFiles = 12;
};

// Each line reaches the system before the run acts on the next entry, the run line
// before the first act; once a line fails, nothing more is acted on: at most the one
// entry whose line failed goes unreported.
TEST_F(Cleanup, ARunActsOnNothingAfterAFailedReportLine) {
    constexpr int kFiles = WatchingStream::kFiles;
    constexpr std::size_t kLastLine = kFiles + 2;  // the run line, the entries, the end line
    for (const std::size_t failAt : {std::size_t{1}, std::size_t{10}, kLastLine - 1, kLastLine}) {
        SCOPED_TRACE("failing from line " + std::to_string(failAt));
        for (int i = 0; i < kFiles; ++i) tree.File("drive/f" + std::to_string(i) + ".tmp", 5);
        values.aggressiveness = 3;
        WatchingStream stream{.drive = tree.Path("drive"), .failAt = failAt, .removedAtLine = {}};
        std::FILE* out = stream.Open();
        JsonReport report(out, nullptr, JsonRunLine{}, display);
        const RunOutcome outcome = RunCleanup(FixedOptions(values), report, cancel, state, fs);
        std::fclose(out);

        const std::size_t written = failAt - 1;
        ASSERT_EQ(stream.removedAtLine.size(), written);
        for (std::size_t line = 0; line < written; ++line)
            EXPECT_EQ(stream.removedAtLine[line], static_cast<int>(line)) << "line " << line + 1;
        // The entry whose line failed was removed before its line was written.
        const int removed = std::min<int>(static_cast<int>(failAt) - 1, kFiles);
        EXPECT_EQ(stream.Removed(), removed);
        EXPECT_EQ(state.leftAlone.unrecorded, kFiles - removed);
        EXPECT_EQ(report.LostLines(), failAt == kLastLine ? 1 : 2) << "that line and the end line";
        EXPECT_EQ(outcome, removed < kFiles ? RunOutcome::Incomplete : RunOutcome::Finished);
    }
}

}  // namespace
}  // namespace sweepkin
