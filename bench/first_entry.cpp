// time-first-entry: how long a run takes from its start to the first entry its main
// pass hands to the handler, to the first entry it selects and lists, and to its
// end; and the same for a bare walk (the engine's walker with a handler that decides
// nothing), so that what a run does before and beside its walk shows as the
// difference.
//
// Usage:
//   time-first-entry --make DIR     lays out a drive's tree at DIR (a new folder;
//                                   best the root of a file system of its own, so
//                                   that its used space is the tree's)
//   time-first-entry run DRIVE      a listing run (level 0, the temporary and unneeded
//                                   kinds, no default locations, no report kept)
//   time-first-entry bare DRIVE     the bare walk
// Each prints one line: "FIRST_HANDED FIRST_LISTED END", seconds since the run's or
// walk's start. Each measurement is its own process, as a run is.
//
// The tree's first folder holds a file that is nearly all of the drive's used space:
// the handler tells the observer how far the run has come when the percentage moves,
// so the first Progress call comes as that file is handed over; the run's own log,
// which the run creates beside it, is the only other entry there. The first entry a
// kind selects lies one folder down, behind 300 that none selects.
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/cleanup.h"
#include "engine/file_system.h"
#include "engine/run_observer.h"
#include "engine/run_options.h"
#include "engine/walk.h"

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start, Clock::time_point at) {
    return std::chrono::duration<double>(at - start).count();
}

int Make(const std::string& root) {
    if (mkdir(root.c_str(), 0755) != 0 || mkdir((root + "/d").c_str(), 0755) != 0) {
        std::perror(root.c_str());
        return 1;
    }
    std::ofstream(root + "/big.dat") << std::string(std::size_t{16} << 20, 'x');
    for (int i = 0; i < 300; ++i) std::ofstream(root + "/d/f" + std::to_string(i) + ".dat") << "x";
    std::ofstream(root + "/d/x.tmp") << "x";
    return 0;
}

class FirstSeen final : public sweepkin::RunObserver {
  public:
    Clock::time_point firstProgress{}, firstEntry{};

    void Started() override {}
    void Progress(int, std::string_view) override {
        if (firstProgress == Clock::time_point{}) firstProgress = Clock::now();
    }
    void DefaultLocationsDone() override {}
    void Entry(const sweepkin::EntryEvent& event) override {
        if (event.status == sweepkin::EntryStatus::Listed && firstEntry == Clock::time_point{})
            firstEntry = Clock::now();
    }
    void Finished(const sweepkin::RunReport&) override {}
    void OpenLog(const std::string&) override {}
};

int Run(const std::string& drive) {
    sweepkin::OptionValues values;
    values.drive = drive;
    values.temporary = values.unneeded = true;
    values.report = sweepkin::ReportMode::Disabled;
    const sweepkin::FixedOptions options(values);
    FirstSeen seen;
    sweepkin::CancelToken cancel;
    sweepkin::RunReport report;
    const Clock::time_point start = Clock::now();
    sweepkin::RunCleanup(options, seen, cancel, report, sweepkin::SystemFileSystem());
    const Clock::time_point end = Clock::now();
    std::printf("%.6f %.6f %.6f\n", Since(start, seen.firstProgress), Since(start, seen.firstEntry),
                Since(start, end));
    return 0;
}

class Bare final : public sweepkin::WalkHandler {
  public:
    Clock::time_point first{}, firstSelected{};

    sweepkin::WalkAnswer operator()(std::string_view, const sweepkin::FoundEntry& entry) override {
        const Clock::time_point now = Clock::now();
        if (first == Clock::time_point{}) first = now;
        if (firstSelected == Clock::time_point{} && entry.name.ends_with(".tmp"))
            firstSelected = now;
        return sweepkin::WalkAnswer::GoOn;
    }
    void Failed(std::string_view, sweepkin::WalkFailure, std::error_code) override {}
    bool MayReadAhead(std::string_view, std::string_view,
                      const sweepkin::EntryStat&) const override {
        return true;
    }
};

int Walk(const std::string& drive) {
    Bare bare;
    const Clock::time_point start = Clock::now();
    const std::string root = drive.ends_with('/') ? drive : drive + "/";
    sweepkin::WalkTree(sweepkin::SystemFileSystem(), root, bare);
    const Clock::time_point end = Clock::now();
    std::printf("%.6f %.6f %.6f\n", Since(start, bare.first), Since(start, bare.firstSelected),
                Since(start, end));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc == 3 ? argv[1] : "";
    if (mode == "--make") return Make(argv[2]);
    if (mode == "run") return Run(argv[2]);
    if (mode == "bare") return Walk(argv[2]);
    std::fprintf(stderr, "usage: time-first-entry --make DIR | run DRIVE | bare DRIVE\n");
    return 2;
}
