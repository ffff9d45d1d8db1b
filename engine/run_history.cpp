#include "engine/run_history.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "engine/text.h"
#include "engine/translate.h"

namespace sweepkin {
namespace {

constexpr const char* kRunsName = "runs";
// A report's name: the moment its run began, UTC, and a number for runs that began
// in the same second.
constexpr std::string_view kReportShape = "dddd-dd-ddTddddddZ-dd.json";
constexpr int kMostPerSecond = 99;

bool IsReportName(std::string_view name) {
    return HasShape(name, kReportShape);
}

// Opens the runs folder: the state folder must be the user's own, and the runs folder
// a real folder of the user's that no one else may enter.
std::error_code OpenRuns(FileSystem& fs, IfMissing missing, OpenDir& runs) {
    const std::string state = fs.UserStateFolder();
    if (state.empty()) return std::make_error_code(std::errc::no_such_file_or_directory);
    DirHandle stateDir;
    EntryStat stat;
    if (const std::error_code error = missing == IfMissing::Create
                                          ? fs.OpenOrCreateFolder(state, stateDir)
                                          : fs.OpenRoot(state, stateDir, stat))
        return error;
    const OpenDir closer(fs, stateDir);
    if (const std::error_code error = fs.Stat(stateDir, ".", stat)) return error;
    if (!stat.ownedByUser) return Refusal::NotOwned;
    DirHandle dir;
    if (const std::error_code error =
            fs.OpenOwnFolder(stateDir, kRunsName, missing, Privacy::OwnerOnly, dir))
        return error;
    runs = OpenDir(fs, dir);
    return {};
}

// The reports' names, oldest first.
std::vector<std::string> ReportNames(FileSystem& fs, DirHandle runs) {
    std::vector<std::string> names;
    DirBatch batch;
    batch.buffer.resize(8192);
    std::string_view name;
    while (fs.NextName(runs, batch, name) == ListStep::Entry)
        if (IsReportName(name)) names.emplace_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

// Why the entry `name` is no report of the user's own; empty when it is one.
std::error_code CheckReport(FileSystem& fs, DirHandle runs, const std::string& name,
                            EntryStat& stat) {
    if (const std::error_code error = fs.Stat(runs, name.c_str(), stat)) return error;
    if (stat.type != EntryType::File || stat.links != 1) return Refusal::NotPlainFile;
    if (!stat.ownedByUser) return Refusal::NotOwned;
    return {};
}

std::string ReportNameFor(std::time_t moment, int number) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "-%02d.json", number);
    return FormatMoment(moment, TimeZone::Utc, "%Y-%m-%dT%H%M%SZ") + suffix;
}

}  // namespace

std::string RunsFolder(FileSystem& fs) {
    const std::string state = fs.UserStateFolder();
    if (state.empty()) return state;
    return state + kPathSeparator + kRunsName + kPathSeparator;
}

std::error_code CreateRunReport(FileSystem& fs, std::FILE*& file, EntryStat& identity,
                                std::string& path) {
    OpenDir runs;
    if (const std::error_code error = OpenRuns(fs, IfMissing::Create, runs)) return error;
    const std::time_t now = std::time(nullptr);
    std::string name;
    std::error_code error = std::make_error_code(std::errc::file_exists);
    // The name is claimed first, so that two runs never share a report.
    for (int number = 1; number <= kMostPerSecond && error == std::errc::file_exists; ++number) {
        name = ReportNameFor(now, number);
        error = fs.CreateNewFile(runs.Get(), name.c_str(), {});
    }
    if (error) return error;
    if ((error = fs.CreateTextFile(runs.Get(), name.c_str(), identity, file))) return error;
    path = RunsFolder(fs) + name;
    return {};
}

void PruneRunReports(FileSystem& fs) {
    OpenDir runs;
    if (OpenRuns(fs, IfMissing::Fail, runs)) return;
    const std::vector<std::string> names = ReportNames(fs, runs.Get());
    for (std::size_t i = 0; i + kKeptRunReports < names.size(); ++i) {
        EntryStat old;
        if (!CheckReport(fs, runs.Get(), names[i], old))
            fs.RemoveFile(runs.Get(), names[i].c_str(), old, IfReadOnly::Remove);
    }
}

std::error_code NewestRunReport(FileSystem& fs, std::string& path) {
    OpenDir runs;
    if (const std::error_code error = OpenRuns(fs, IfMissing::Fail, runs)) return error;
    const std::vector<std::string> names = ReportNames(fs, runs.Get());
    if (names.empty()) return std::make_error_code(std::errc::no_such_file_or_directory);
    EntryStat stat;
    if (const std::error_code error = CheckReport(fs, runs.Get(), names.back(), stat)) return error;
    path = RunsFolder(fs) + names.back();
    return {};
}

KeptRunReport::KeptRunReport(FileSystem& fs, JsonRunLine run, RunObserver& display)
    : fs_(fs), display_(display) {
    if (const std::error_code error = CreateRunReport(fs, file_, identity_, path_)) {
        const std::string folder = RunsFolder(fs);
        error_ = folder.empty() ? error.message() : folder + ": " + error.message();
        path_.clear();
        return;
    }
    writer_.emplace(file_, &identity_, std::move(run), display_);
}

KeptRunReport::~KeptRunReport() {
    Close();
}

void KeptRunReport::Close() {
    writer_.reset();
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
}

bool KeptRunReport::Keeps(const EntryStat& stat) const {
    return (file_ != nullptr && SameFile(stat, identity_)) || display_.Keeps(stat);
}

void KeptRunReport::Finished(const RunReport& report) {
    RunReport kept = report;
    if (writer_ && report.trash.entries == 0) {
        // Nothing to put back: the report would only push an older one out.
        Close();
        OpenDir runs;
        const std::string name = path_.substr(path_.rfind(kPathSeparator) + 1);
        EntryStat stat;
        if (!OpenRuns(fs_, IfMissing::Fail, runs) && !CheckReport(fs_, runs.Get(), name, stat) &&
            SameFile(stat, identity_))
            fs_.RemoveFile(runs.Get(), name.c_str(), stat, IfReadOnly::Remove);
        path_.clear();
    }
    if (writer_ && writer_->LostLines() > 0) {
        // A report that misses entries would put back less than it says: it is no
        // kept report, for the notes and for Path() alike.
        error_ = FormatText(Translated("RunHistory", "%1 of its lines could not be written to %2"),
                            {std::to_string(writer_->LostLines()), path_});
        path_.clear();
    }
    kept.keptReport = {path_, error_};
    Next().Finished(kept);
    if (!path_.empty()) PruneRunReports(fs_);
}

}  // namespace sweepkin
