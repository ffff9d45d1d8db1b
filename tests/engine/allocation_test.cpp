// The per-entry path of a run (stat, match, count) allocates nothing: a folder of a
// few thousand files costs the same handful of allocations as a folder of ten.
// Its own test program, since it replaces the global operator new.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <new>

#include "engine/cleanup.h"
#include "tests/engine/recording_display.h"
#include "tests/support/temp_tree.h"

namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace sweepkin {
namespace {

long AllocationsOfAListingRun(int files) {
    testing::TempTree tree;
    for (int i = 0; i < files; ++i) tree.File("drive/sub/file" + std::to_string(i) + ".txt", 2048);
    OptionValues values;
    values.drive = tree.Path("drive");
    values.aggressiveness = 0;
    values.cleanDefault = false;
    values.report = ReportMode::Disabled;
    FixedOptions options(values);
    testing::RecordingDisplay display;
    RunReport state;
    CancelToken cancel;

    const long before = allocations.load();
    RunCleanup(options, display, cancel, state);
    const long used = allocations.load() - before;
    EXPECT_EQ(state.counts.processedFiles, files + 2);  // the folder and the log too
    return used;
}

// An observer that allocates nothing of its own.
class CountingObserver final : public RunObserver {
  public:
    std::int64_t listed = 0;
    void Started() override {}
    void Progress(int, std::string_view) override {}
    void DefaultLocationsDone() override {}
    void Entry(const EntryEvent& event) override {
        if (event.status == EntryStatus::Listed) ++listed;
    }
    void Finished(const RunReport&) override {}
    void OpenLog(const std::string&) override {}
};

// A listing of `files` temporary files on a drive that is a system's root, whose
// package lists record ten of them: each file is looked up in the records.
long AllocationsOfAListingRunOnASystem(int files) {
    testing::TempTree tree;
    for (int i = 0; i < files; ++i) tree.File("drive/sub/file" + std::to_string(i) + ".tmp", 2048);
    tree.File("drive/etc/os-release", 10);
    tree.Dir("drive/var/lib/dpkg/info");
    {
        std::ofstream list(tree.Path("drive/var/lib/dpkg/info/app.list"));
        list << "/sub\n";
        for (int i = 0; i < 10; ++i) list << "/sub/file" << i << ".tmp\n";
    }
    OptionValues values;
    values.drive = tree.Path("drive");
    values.aggressiveness = 0;
    values.temporary = true;
    values.cleanDefault = false;
    values.report = ReportMode::Disabled;
    FixedOptions options(values);
    CountingObserver observer;
    RunReport state;
    CancelToken cancel;

    const long before = allocations.load();
    RunCleanup(options, observer, cancel, state);
    const long used = allocations.load() - before;
    EXPECT_EQ(observer.listed, files - 10);
    EXPECT_EQ(state.leftAlone.systemEntries, 10 + 2);  // and etc/, var/lib/
    return used;
}

TEST(Allocation, LookingUpTheSystemsRecordsAllocatesNothing) {
    const long few = AllocationsOfAListingRunOnASystem(10);
    const long many = AllocationsOfAListingRunOnASystem(3000);
    EXPECT_LE(many, few + 20) << few << " for 10 files, " << many << " for 3000";
}

TEST(Allocation, PerEntryPathAllocatesNothing) {
    const long few = AllocationsOfAListingRun(10);
    const long many = AllocationsOfAListingRun(3000);
    // Pumps and bar moves differ a little between the runs; entries add nothing.
    EXPECT_LE(many, few + 20) << few << " for 10 files, " << many << " for 3000";
}

}  // namespace
}  // namespace sweepkin
