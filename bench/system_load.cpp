// time-system-load: what a run's protections of the real system cost it before it
// walks: learning the installed system's files (its package records), in wall time
// and in peak memory above what the process held before, and noting the files
// programs hold open (the in-use scan of /proc/*/fd).
//
// Usage:
//   time-system-load [ROUNDS]                 the running system, as a run on / sees it
//   time-system-load --make DIR PATHS         makes a system's root at DIR (a new
//                                             folder) whose dpkg lists record PATHS
//                                             paths in 900 lists, all outside etc/,
//                                             boot/, usr/ and var/lib/, so all are held
//   time-system-load --drive DIR [ROUNDS]     a run on that generated root
// Each measurement is its own process, so one's peak hides nothing of another's.
// Prints the median load time of ROUNDS (default 5) and the peak memory added.

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/file_system.h"
#include "engine/system_files.h"

namespace {

constexpr double kTargetSeconds = 0.2;
constexpr double kTargetMegabytes = 32;
constexpr int kLists = 900;

long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

int Make(const std::string& root, long paths) {
    if (mkdir(root.c_str(), 0755) != 0) {
        std::perror(root.c_str());
        return 1;
    }
    for (const char* folder : {"/etc", "/var", "/var/lib", "/var/lib/dpkg", "/var/lib/dpkg/info"})
        mkdir((root + folder).c_str(), 0755);
    std::ofstream(root + "/etc/os-release") << "ID=bench\n";
    for (int list = 0; list < kLists; ++list) {
        std::ofstream out(root + "/var/lib/dpkg/info/package" + std::to_string(list) + ".list");
        out << "/.\n/opt\n/opt/package" << list << "\n";
        for (long i = list; i < paths; i += kLists)
            out << "/opt/package" << list << "/share/data/file" << i << ".dat\n";
    }
    return 0;
}

int Measure(const std::string& drive, int rounds) {
    sweepkin::FileSystem& fs = sweepkin::SystemFileSystem();
    sweepkin::DirHandle root;
    sweepkin::EntryStat stat;
    if (fs.OpenRoot(drive, root, stat)) {
        std::fprintf(stderr, "time-system-load: cannot open %s\n", drive.c_str());
        return 1;
    }
    const sweepkin::OpenDir closer(fs, root);
    const std::string rootPath = drive.ends_with('/') ? drive : drive + "/";
    const long before = PeakKilobytes();
    std::vector<double> seconds, inUseSeconds;
    std::size_t held = 0, bytes = 0, unread = 0, inUse = 0;
    const auto since = [](std::chrono::steady_clock::time_point start) {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    for (int round = 0; round < rounds; ++round) {
        auto start = std::chrono::steady_clock::now();
        sweepkin::SystemFiles system;
        unread = system.Load(fs, {{rootPath, root}}).size();
        seconds.push_back(since(start));
        held = system.RecordedPaths();
        bytes = system.RecordedBytes();
        start = std::chrono::steady_clock::now();
        inUse = fs.FilesInUse([] { return false; }).size();
        inUseSeconds.push_back(since(start));
    }
    std::sort(seconds.begin(), seconds.end());
    std::sort(inUseSeconds.begin(), inUseSeconds.end());
    const double median = seconds[seconds.size() / 2];
    const double inUseMedian = inUseSeconds[inUseSeconds.size() / 2];
    const double added = (PeakKilobytes() - before) / 1024.0;
    std::printf("system records for a run on %s: %zu recorded paths held (%zu bytes), %zu unread\n",
                drive.c_str(), held, bytes, unread);
    std::printf("  load: %.3f s median of %d (target < %.1f s: %s)\n", median, rounds,
                kTargetSeconds, median < kTargetSeconds ? "MET" : "NOT MET");
    std::printf("  peak memory: +%.1f MB (target < %.0f MB: %s)\n", added, kTargetMegabytes,
                added < kTargetMegabytes ? "MET" : "NOT MET");
    std::printf("  in-use scan: %.3f s median of %d (%zu files held open by programs)\n",
                inUseMedian, rounds, inUse);
    std::printf("  protections in all: %.3f s per run\n", median + inUseMedian);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "--make") return Make(args[1], std::atol(args[2].c_str()));
    if (!args.empty() && args[0] == "--drive" && args.size() <= 3)
        return Measure(args[1], args.size() == 3 ? std::max(1, std::atoi(args[2].c_str())) : 5);
    if (args.size() <= 1 && (args.empty() || args[0][0] != '-'))
        return Measure("/", args.empty() ? 5 : std::max(1, std::atoi(args[0].c_str())));
    std::fprintf(stderr,
                 "usage: time-system-load [ROUNDS] | --make DIR PATHS | --drive DIR [ROUNDS]\n");
    return 2;
}
