// The main pass removes (or moves into the trash) each file on a thread beside the
// walk. A run so made must tell exactly what a run on the walk's thread alone tells,
// in the same order, and leave the same entries: these tests run each case both ways
// over the same tree and compare everything the run says and does.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "engine/cleanup.h"
#include "engine/run_observer.h"
#include "tests/support/forwarding_file_system.h"
#include "tests/support/temp_tree.h"

namespace sweepkin {
namespace {

using testing::FsCall;
using testing::TempTree;

// Every entry event as a line, and the report's CanRecord answered as a report
// that breaks after `recordable` entries would answer it: from the next entry on.
class EventLog final : public RunObserver {
  public:
    std::vector<std::string> lines;
    int recordable = -1;  // -1: no limit

    void Started() override {}
    void Progress(int, std::string_view) override {}
    void DefaultLocationsDone() override {}
    void Entry(const EntryEvent& event) override {
        std::string line = std::to_string(static_cast<int>(event.status));
        line.append(" ").append(event.directory).append(event.name);
        if (event.stat != nullptr) line.append(" links ").append(std::to_string(event.stat->links));
        if (event.cause) line.append(" ").append(event.cause.message());
        line.append(" ").append(event.trashPath);
        lines.push_back(std::move(line));
        if (event.status != EntryStatus::Failed) ++recorded_;
    }
    bool CanRecord(std::string_view, std::string_view) override {
        return recordable < 0 || recorded_ < recordable;
    }
    void Finished(const RunReport&) override {}
    void OpenLog(const std::string&) override {}

  private:
    int recorded_ = 0;
};

// The system's file system, noting whether a file was removed or moved on a thread
// other than the one that made it.
class ThreadNoting final : public testing::ForwardingFileSystem {
  public:
    std::atomic<bool> besideWalk{false};

  private:
    void Before(FsCall call) override {
        if ((call == FsCall::RemoveFile || call == FsCall::MoveEntry) &&
            std::this_thread::get_id() != made_)
            besideWalk.store(true);
    }
    const std::thread::id made_ = std::this_thread::get_id();
};

// What one run said and left.
struct Outcome {
    std::vector<std::string> events;
    std::string log;
    std::vector<std::string> left;
    std::int64_t cleaned = 0;
    std::int64_t bytesFreed = 0;
    std::int64_t unrecorded = 0;
    bool besideWalk = false;
};

void ListLeft(const std::string& root, const std::string& relative,
              std::vector<std::string>& left) {
    testing::ForwardingFileSystem fs;
    std::string names;
    DirHandle dir;
    EntryStat stat;
    if (fs.OpenRoot(root + relative, dir, stat)) return;
    fs.ListNames(dir, "", names);
    fs.Close(dir);
    for (std::size_t at = 0; at < names.size();) {
        const std::string name = names.c_str() + at;
        at += name.size() + 1;
        const std::string path = relative + name;
        left.push_back(path);
        struct stat st;
        if (::lstat((root + path).c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            ListLeft(root, path + "/", left);
    }
}

// Files to remove among files to keep, one in `every`, in folders of every size; a
// read-only file, a file with a second name beside it and one held open, a selected
// folder with entries in it and an empty one.
void MakeDrive(TempTree& tree, int every) {
    for (int folder = 0; folder < 6; ++folder) {
        const std::string at = "drive/f" + std::to_string(folder) + "/";
        for (int i = 0; i < folder * 100 + 3; ++i)
            tree.File(at + std::to_string(i) + (i % every == 0 ? ".tmp" : ".txt"), i);
        tree.File(at + "deep/er/x.tmp", 5);
    }
    tree.File("drive/ro.tmp", 7, 0444);
    tree.File("drive/h/one.tmp", 9);
    ::link(tree.Path("drive/h/one.tmp").c_str(), tree.Path("drive/h/two.tmp").c_str());
    ::link(tree.Path("drive/h/one.tmp").c_str(), tree.Path("drive/h/kept.txt").c_str());
    tree.File("drive/held.tmp", 3);
    tree.File("drive/full.tmp/in.tmp", 2);
    tree.File("drive/full.tmp/stays.txt", 2);
    tree.Dir("drive/empty.tmp");
}

struct Case {
    const char* name;
    int level;
    bool toTrash;
    int recordable;
    int every;  // one file in `every` is selected
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

Outcome RunOnce(const Case& c, ReadAhead secondThread) {
    TempTree tree;
    MakeDrive(tree, c.every);
    // A program holding the file open: this test, as the run finds it.
    const int held = ::open(tree.Path("drive/held.tmp").c_str(), O_RDONLY | O_CLOEXEC);
    OptionValues values;
    values.drive = tree.Path("drive");
    values.temporary = true;
    values.aggressiveness = c.level;
    values.toTrash = c.toTrash;
    values.report = ReportMode::Create;
    EventLog observer;
    observer.recordable = c.recordable;
    ThreadNoting fs;
    fs.SetReadAhead(secondThread);
    RunReport report;
    CancelToken cancel;
    RunCleanup(FixedOptions(values), observer, cancel, report, fs);
    ::close(held);

    Outcome outcome;
    // The paths of one tree, whichever temporary folder holds it.
    for (std::string& line : observer.lines) {
        for (std::size_t at; (at = line.find(tree.Root())) != std::string::npos;)
            line.replace(at, tree.Root().size(), "T");
        outcome.events.push_back(line);
    }
    outcome.log = tree.Read("drive/Sweepkin.log");
    for (std::size_t at; (at = outcome.log.find(tree.Root())) != std::string::npos;)
        outcome.log.replace(at, tree.Root().size(), "T");
    ListLeft(tree.Path("drive/"), "", outcome.left);
    outcome.cleaned = report.counts.cleanedFiles;
    outcome.bytesFreed = report.counts.bytesFreed;
    outcome.unrecorded = report.leftAlone.unrecorded;
    outcome.besideWalk = fs.besideWalk.load();
    return outcome;
}

class RemovalBesideWalk : public ::testing::TestWithParam<Case> {};

TEST_P(RemovalBesideWalk, TellsAndLeavesWhatARemovalOnTheWalksThreadDoes) {
    const Case& c = GetParam();
    const Outcome alone = RunOnce(c, ReadAhead::Off);
    const Outcome beside = RunOnce(c, ReadAhead::Allowed);
    EXPECT_FALSE(alone.besideWalk);
    // Files far apart go beside the walk wherever a second thread may run.
    if (c.every >= 20) {
        EXPECT_EQ(beside.besideWalk, SecondThreadAllowed(SystemFileSystem(), ReadAhead::Allowed));
    }
    EXPECT_EQ(beside.events, alone.events);
    EXPECT_EQ(beside.log, alone.log);
    EXPECT_EQ(beside.left, alone.left);
    EXPECT_EQ(beside.cleaned, alone.cleaned);
    EXPECT_EQ(beside.bytesFreed, alone.bytesFreed);
    EXPECT_EQ(beside.unrecorded, alone.unrecorded);
    // The case did what it is there for.
    EXPECT_GT(alone.cleaned, 20);
    EXPECT_EQ(alone.unrecorded > 0, c.recordable >= 0);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, RemovalBesideWalk,
    ::testing::Values(Case{"LevelTwo", 2, false, -1, 20}, Case{"LevelThree", 3, false, -1, 20},
                      // Files so close together are mostly removed on the walk's thread.
                      Case{"CloseTogether", 3, false, -1, 3}, Case{"ToTrash", 3, true, -1, 20},
                      // The report breaks part way: the entry after the last it holds
                      // is left alone, however far the removal beside the walk had come.
                      Case{"ReportBreaks", 3, false, 30, 20},
                      Case{"TrashReportBreaks", 3, true, 30, 20}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sweepkin
