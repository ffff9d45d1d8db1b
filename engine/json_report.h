// A run in JSON Lines (docs/json-report.md) as it goes: JsonReport is an observer
// that writes each line and hands every call on to the display it wraps, so that
// sweepkin-run's --json and the report every run to the trash keeps
// (run_history.h) are written alike.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/json_lines.h"
#include "engine/run_observer.h"
#include "engine/run_options.h"

namespace sweepkin {

// Writes a run line when the run starts, a line per listed, removed, failed or
// skipped entry as the run tells it, and an end line with the summary's figures and
// notes. Each line is handed to the system (one write) as the run tells it, before
// the run acts on the next entry, and a failed write refuses every later entry
// (CanRecord): memory stays flat however large the drive, and no act goes unreported
// but the one whose line failed. The stream of a privileged run (a run line with an
// invoking user: version 3) also carries progress lines, at most one every tenth of
// a second, for the wizard that shows it. Every call goes on to the display it wraps.
class JsonReport final : public RunObserver {
  public:
    // `identity`: the report file, when it could lie on the drive, for the run to
    // leave alone.
    JsonReport(std::FILE* out, const EntryStat* identity, JsonRunLine run, RunObserver& display);

    void Started() override;
    void Progress(int percent, std::string_view folder) override;
    void DefaultLocationsDone() override { display_.DefaultLocationsDone(); }
    void Entry(const EntryEvent& event) override;
    bool CanRecord(std::string_view directory, std::string_view name) override;
    bool Keeps(const EntryStat& stat) const override;
    void Finished(const RunReport& report) override;
    void OpenLog(const std::string& path) override { display_.OpenLog(path); }

    // Lines that could not be written whole (a full disk, a closed output, no memory),
    // each counted once.
    std::int64_t LostLines() const { return lost_; }

  private:
    // Hands line_ to the system. After a write fails nothing more is written (the
    // file stays a clean run of whole lines but for the last), and every line from
    // the first one not written whole on counts as lost.
    void Write();

    std::FILE* out_;
    bool hasIdentity_;
    EntryStat identity_;
    JsonRunLine run_;
    RunObserver& display_;
    JsonEntryLine entry_;
    JsonProgressLine progress_;
    std::string line_;
    bool broken_ = false;
    std::int64_t lost_ = 0;
    std::chrono::steady_clock::time_point lastProgress_{};
};

// The run line of a run with these choices; `mountPoint`: that of the file system
// holding the drive, empty when unknown.
JsonRunLine JsonRunLineOf(const CleanOptions& options, std::string mountPoint);

// The moment as the run line gives it: UTC, "2026-12-13T13:30:00Z".
std::string UtcNow();

}  // namespace sweepkin
