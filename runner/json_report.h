// The run in JSON Lines (docs/json-report.md), for scripts and fleets: JsonReport
// (engine/json_report.h) writes a run as it goes, JsonPlan reads a listing run's
// report back as the plan of a run that cleans exactly what it listed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <system_error>

#include "config/drive_list.h"
#include "engine/cleanup.h"
#include "engine/json_lines.h"
#include "engine/json_report.h"

namespace sweepkin {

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

// Says on standard error that `lost` lines of the JSON report could not be written;
// nothing when none was lost.
void SayLostLines(std::int64_t lost);

}  // namespace sweepkin
