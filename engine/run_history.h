// The reports that runs to the trash keep, so that each can be put back in one step
// (sweepkin-run --restore last, the process page's "Put back"): JSON reports
// (json_report.h) in the user's runs folder, $XDG_STATE_HOME/sweepkin/runs/, made for
// the user alone (the folder 0700, each report 0600) and never through a link or into
// a folder or file of someone else's. A report is named for the moment its run began,
// UTC, so that names sort as the runs went; the newest kKeptRunReports are kept.
#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <system_error>

#include "engine/file_system.h"
#include "engine/json_report.h"
#include "engine/run_observer.h"

namespace sweepkin {

inline constexpr std::size_t kKeptRunReports = 20;

// The runs folder's path, ending in the separator; empty where the user has none.
std::string RunsFolder(FileSystem& fs);

// Makes a new, empty report in the runs folder, for writing: `path` names it and
// `identity` is the file.
std::error_code CreateRunReport(FileSystem& fs, std::FILE*& file, EntryStat& identity,
                                std::string& path);

// Removes the reports beyond the newest kKeptRunReports.
void PruneRunReports(FileSystem& fs);

// The newest report in the runs folder; errc::no_such_file_or_directory when there
// is none, Refusal::NotOwned or Refusal::NotPlainFile when it is not a plain file of
// the user's own.
std::error_code NewestRunReport(FileSystem& fs, std::string& path);

// The report of a run to the trash that the run keeps in the runs folder, written as
// the run goes; the notes name it (RunReport::keptReport), or say why there is none
// (keptReportError). A run that moved nothing to the trash keeps no report. Every
// call goes on to the observer it wraps.
class KeptRunReport final : public RunObserver {
  public:
    KeptRunReport(FileSystem& fs, JsonRunLine run, RunObserver& display);
    ~KeptRunReport();
    KeptRunReport(const KeptRunReport&) = delete;
    KeptRunReport& operator=(const KeptRunReport&) = delete;

    void Started() override { Next().Started(); }
    void Progress(int percent, std::string_view folder) override {
        Next().Progress(percent, folder);
    }
    void DefaultLocationsDone() override { Next().DefaultLocationsDone(); }
    void Entry(const EntryEvent& event) override { Next().Entry(event); }
    bool CanRecord(std::string_view directory, std::string_view name) override {
        return Next().CanRecord(directory, name);
    }
    bool Keeps(const EntryStat& stat) const override;
    void Finished(const RunReport& report) override;
    void OpenLog(const std::string& path) override { display_.OpenLog(path); }

    // The report, empty when none was kept; why none could be made, empty when it
    // could.
    const std::string& Path() const { return path_; }
    const std::string& Error() const { return error_; }

  private:
    RunObserver& Next() { return writer_ ? static_cast<RunObserver&>(*writer_) : display_; }
    void Close();

    FileSystem& fs_;
    RunObserver& display_;
    std::FILE* file_ = nullptr;
    EntryStat identity_;
    std::string path_;
    std::string error_;
    std::optional<JsonReport> writer_;
};

}  // namespace sweepkin
