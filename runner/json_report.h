// The run in JSON Lines (docs/json-report.md), for scripts and fleets: JsonReport
// writes a run as it goes, JsonPlan reads a listing run's report back as the plan of
// a run that cleans exactly what it listed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <system_error>

#include "config/drive_list.h"
#include "engine/cleanup.h"
#include "engine/json_lines.h"
#include "engine/run_observer.h"

namespace sweepkin {

// Writes a run line when the run starts, a line per listed, removed, failed or
// skipped entry as the run tells it, and an end line with the summary's figures and
// notes; each line is handed to the system at once, so memory stays flat however
// large the drive. Every call goes on to the display it wraps.
class JsonReport final : public RunObserver {
  public:
    // `identity`: the report file, when it could lie on the drive, for the run to
    // leave alone.
    JsonReport(std::FILE* out, const EntryStat* identity, JsonRunLine run, RunObserver& display);

    void Started() override;
    void Progress(int percent, std::string_view folder) override;
    void DefaultLocationsDone() override { display_.DefaultLocationsDone(); }
    void Entry(const EntryEvent& event) override;
    bool Keeps(const EntryStat& stat) const override;
    void Finished(const RunReport& report) override;
    void OpenLog(const std::string& path) override { display_.OpenLog(path); }

    // Lines that could not be written (a full disk, a path too long for a line).
    std::int64_t LostLines() const { return lost_; }

  private:
    void Write();

    std::FILE* out_;
    bool hasIdentity_;
    EntryStat identity_;
    JsonRunLine run_;
    RunObserver& display_;
    JsonEntryLine entry_;
    std::string line_;
    std::int64_t lost_ = 0;
};

// A listing run's report, read one entry at a time: Open reads and checks its run
// line; Next yields each listed entry.
class JsonPlan final : public PlanSource {
  public:
    JsonPlan() = default;
    ~JsonPlan();
    JsonPlan(const JsonPlan&) = delete;
    JsonPlan& operator=(const JsonPlan&) = delete;

    // False, with Error() saying why, when the file cannot be read or does not start
    // with the run line of a report this version reads.
    bool Open(const std::string& path);
    const JsonRunLine& Run() const { return run_; }

    bool Next(PlannedEntry& entry) override;
    std::string Error() const override { return error_; }
    std::int64_t KBytes() const override { return kbytes_; }

  private:
    bool ReadLine();
    // What the listed entries add up to, read ahead once; -1 when the plan cannot be
    // read to its end (Next then says where).
    std::int64_t SumListedKBytes();

    std::FILE* in_ = nullptr;
    std::string line_;
    std::int64_t lineNumber_ = 0;
    bool ended_ = false;
    JsonRunLine run_;
    std::string error_;
    std::int64_t kbytes_ = -1;
};

// Where the JSON report goes: standard output, or a file made as the report log is
// (for the user alone, never through a link or into another's file), which the run
// then leaves alone should it lie on the drive.
class JsonOutput {
  public:
    JsonOutput() = default;
    ~JsonOutput();
    JsonOutput(const JsonOutput&) = delete;
    JsonOutput& operator=(const JsonOutput&) = delete;

    // `path` is a file, or "-" for standard output. Returns why the report cannot be
    // written there; empty when it can.
    std::error_code Open(const std::string& path);

    std::FILE* File() const { return file_; }
    bool ToStandardOutput() const { return toStandardOutput_; }
    // The file, for the run to leave alone; null for standard output.
    const EntryStat* Identity() const { return hasIdentity_ ? &identity_ : nullptr; }

  private:
    std::FILE* file_ = nullptr;
    bool toStandardOutput_ = false;
    bool hasIdentity_ = false;
    EntryStat identity_;
};

// The run line of a run with these choices, on the drive the mount table holds.
JsonRunLine JsonRunLineOf(const OptionValues& values, const DriveSources& sources);

// The moment as the run line gives it: UTC, "2026-12-13T13:30:00Z".
std::string UtcNow();

}  // namespace sweepkin
