// The fixture of the cleaning-run tests: a drive folder in the test's own tree, the
// choices of a run over it, a recording display and a file system whose space query
// and log creation the test steers.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/cleanup.h"
#include "engine/report_log.h"
#include "tests/engine/recording_display.h"
#include "tests/support/forwarding_file_system.h"
#include "tests/support/temp_tree.h"

namespace sweepkin {

using testing::RecordingDisplay;
using testing::TempTree;

// The system's file system, with the used-space query and the log's creation under
// the test's control.
class SteeredFileSystem final : public testing::ForwardingFileSystem {
  public:
    std::optional<std::int64_t> usedKBytes;  // nullopt: the query fails
    bool realSpace = true;
    int failTextFiles = 0;  // how many CreateTextFile calls fail first

    std::error_code CreateTextFile(DirHandle d, const char* n, EntryStat& s,
                                   std::FILE*& f) override {
        if (failTextFiles > 0) {
            --failTextFiles;
            return std::make_error_code(std::errc::read_only_file_system);
        }
        return fs_.CreateTextFile(d, n, s, f);
    }
    std::error_code QuerySpace(const std::string& p, DriveSpace& s) override {
        if (realSpace) return fs_.QuerySpace(p, s);
        if (!usedKBytes) return std::make_error_code(std::errc::io_error);
        s.usedKBytes = *usedKBytes;
        return {};
    }
};

class Cleanup : public ::testing::Test {
  protected:
    Cleanup() {
        tree.Dir("drive");
        values.drive = tree.Path("drive");
        values.temporary = true;
        values.unneeded = false;
        values.cleanDefault = false;
        values.aggressiveness = 2;
        values.report = ReportMode::Create;
    }

    // Each run starts uncancelled, as the process page starts each of its runs.
    RunOutcome Run() {
        cancel.Reset();
        return RunCleanup(FixedOptions(values), display, cancel, state, fs);
    }

    std::string Log() const { return tree.Read("drive/Sweepkin.log"); }

    // The entry lines of the log, header left out.
    std::vector<std::string> LogLines(const std::string& log) const {
        std::vector<std::string> lines;
        std::size_t start = ReportLogHeader().size();
        while (start < log.size()) {
            const std::size_t end = log.find('\n', start);
            lines.push_back(log.substr(start, end - start));
            start = end + 1;
        }
        return lines;
    }
    std::vector<std::string> LogLines() const { return LogLines(Log()); }

    // An entry line as the log shows `shown` (a path short enough to need no cut).
    static std::string Entry(const std::string& status, const std::string& shown,
                             const std::string& size = "0   ") {
        std::string line = status;
        line.resize(8, ' ');
        return line + shown + std::string(70 - shown.size(), ' ') + " " + size;
    }

    TempTree tree;
    OptionValues values;
    RecordingDisplay display;
    RunReport state;
    CancelToken cancel;
    SteeredFileSystem fs;
};

inline mode_t ModeOf(const std::string& path) {
    struct stat st;
    ::lstat(path.c_str(), &st);
    return st.st_mode & 07777;
}

}  // namespace sweepkin
