// The per-entry path of a run (stat, match, count) allocates nothing: a folder of a
// few thousand files costs the same handful of allocations as a folder of ten.
// Its own test program, since it replaces the global operator new.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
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
    EXPECT_EQ(state.processedFiles, files + 2);  // the folder and the log too
    return used;
}

TEST(Allocation, PerEntryPathAllocatesNothing) {
    const long few = AllocationsOfAListingRun(10);
    const long many = AllocationsOfAListingRun(3000);
    // Pumps and bar moves differ a little between the runs; entries add nothing.
    EXPECT_LE(many, few + 20) << few << " for 10 files, " << many << " for 3000";
}

}  // namespace
}  // namespace sweepkin
