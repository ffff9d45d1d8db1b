#include "runner/json_report.h"

#include <cerrno>
#include <cstring>
#include <ctime>

#include "engine/summary.h"
#include "engine/translate.h"
#include "sweepkin/version.h"

namespace sweepkin {
namespace {

JsonEntryStatus StatusOf(EntryStatus status) {
    switch (status) {
        case EntryStatus::Listed:
            return JsonEntryStatus::Listed;
        case EntryStatus::Removed:
            return JsonEntryStatus::Removed;
        case EntryStatus::Failed:
            return JsonEntryStatus::Failed;
        case EntryStatus::Trashed:
            return JsonEntryStatus::Trashed;
        case EntryStatus::Skipped:
            break;
    }
    return JsonEntryStatus::Skipped;
}

JsonRunResult ResultOf(RunOutcome outcome) {
    switch (outcome) {
        case RunOutcome::Cancelled:
            return JsonRunResult::Cancelled;
        case RunOutcome::Incomplete:
        case RunOutcome::NoDrive:
            return JsonRunResult::Incomplete;
        case RunOutcome::Finished:
            break;
    }
    return JsonRunResult::Finished;
}

// The notes as the summary shows them, each on its own.
std::vector<std::string> SplitNotes(const std::string& notes) {
    std::vector<std::string> split;
    std::size_t at = notes.find_first_not_of('\n');
    while (at != std::string::npos) {
        const std::size_t end = notes.find("\n\n", at);
        split.push_back(notes.substr(at, end - at));
        at = end == std::string::npos ? end : notes.find_first_not_of('\n', end);
    }
    return split;
}

}  // namespace

std::string UtcNow() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
#ifdef _WIN32
    gmtime_s(&utc, &now);
#else
    gmtime_r(&now, &utc);
#endif
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

JsonReport::JsonReport(std::FILE* out, const EntryStat* identity, JsonRunLine run,
                       RunObserver& display)
    : out_(out),
      hasIdentity_(identity != nullptr),
      identity_(identity != nullptr ? *identity : EntryStat{}),
      run_(std::move(run)),
      display_(display) {}

void JsonReport::Write() {
    if (std::fwrite(line_.data(), 1, line_.size(), out_) != line_.size()) lost_ += 1;
}

void JsonReport::Started() {
    run_.started = UtcNow();
    line_.clear();
    if (AppendJsonRunLine(line_, run_))
        Write();
    else
        lost_ += 1;
    display_.Started();
}

void JsonReport::Progress(int percent, std::string_view folder) {
    // The lines so far survive a kill, as the report log's do.
    std::fflush(out_);
    display_.Progress(percent, folder);
}

void JsonReport::Entry(const EntryEvent& event) {
    entry_.path.assign(event.directory).append(event.name);
    entry_.status = StatusOf(event.status);
    const EntryStat none;
    const EntryStat& stat = event.stat != nullptr ? *event.stat : none;
    entry_.size = stat.type == EntryType::Directory ? 0 : stat.size;
    entry_.device = stat.device;
    entry_.inode = stat.inode;
    entry_.modified = stat.modified;
    entry_.cause.clear();
    if (event.status == EntryStatus::Failed || event.status == EntryStatus::Skipped ||
        (event.status == EntryStatus::Listed && event.cause))
        entry_.cause = event.cause.message();
    entry_.trashPath.assign(event.trashPath);
    line_.clear();
    if (AppendJsonEntryLine(line_, entry_))
        Write();
    else
        lost_ += 1;
    display_.Entry(event);
}

bool JsonReport::Keeps(const EntryStat& stat) const {
    return (hasIdentity_ && SameFile(stat, identity_)) || display_.Keeps(stat);
}

void JsonReport::Finished(const RunReport& report) {
    JsonEndLine end;
    end.result = ResultOf(report.outcome);
    end.processedFiles = report.processedFiles;
    end.kBytesProcessed = report.kBytesProcessed;
    end.cleanedFiles = report.cleanedFiles;
    end.kBytesFreed = report.bytesFreed >> 10;
    end.errorsFound = report.listedEntries;
    end.elapsedSeconds = report.elapsedMilliseconds / 1000;
    end.notes = SplitNotes(FormatRunNotes(report));
    line_.clear();
    if (AppendJsonEndLine(line_, end))
        Write();
    else
        lost_ += 1;
    if (std::fflush(out_) != 0) lost_ += 1;
    display_.Finished(report);
}

JsonOutput::~JsonOutput() {
    if (file_ != nullptr && !toStandardOutput_) std::fclose(file_);
}

std::error_code JsonOutput::Open(const std::string& path) {
    if (path == "-") {
        file_ = stdout;
        toStandardOutput_ = true;
        return {};
    }
    const std::size_t slash = path.find_last_of(kPathSeparator == '/' ? "/" : "\\/");
    const std::string folder =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty()) return std::make_error_code(std::errc::is_a_directory);
    FileSystem& fs = SystemFileSystem();
    DirHandle dir;
    EntryStat folderStat;
    if (const std::error_code error = fs.OpenRoot(folder, dir, folderStat)) return error;
    const OpenDir closer(fs, dir);
    if (const std::error_code error = fs.CreateTextFile(dir, name.c_str(), identity_, file_))
        return error;
    hasIdentity_ = true;
    return {};
}

JsonRunLine JsonRunLineOf(const OptionValues& values, const DriveSources& sources) {
    JsonRunLine run;
    run.program = SWEEPKIN_VERSION;
    run.drive = values.drive;
    run.mountPoint = MountPointOf(values.drive, sources);
    run.level = values.aggressiveness;
    run.temporary = values.temporary;
    run.unneeded = values.unneeded;
    run.installation = values.installation;
    run.defaultLocations = values.cleanDefault;
    run.report = values.report;
    run.toTrash = values.toTrash && values.aggressiveness > 0;
    return run;
}

JsonPlan::~JsonPlan() {
    if (in_ != nullptr) std::fclose(in_);
}

bool JsonPlan::ReadLine() {
    // Read in pieces with a limit, so that no line of a hostile file can take more
    // memory than a report's longest line.
    line_.clear();
    char piece[4096];
    while (std::fgets(piece, sizeof piece, in_) != nullptr) {
        line_.append(piece);
        if (line_.size() > kMaxJsonLineLength + 2) {
            error_ = FormatText(Translated("Plan", "line %1 is longer than a report's lines"),
                                {std::to_string(lineNumber_ + 1)});
            return false;
        }
        if (!line_.empty() && line_.back() == '\n') break;
    }
    if (line_.empty()) {
        if (std::ferror(in_))
            error_ = FormatText(Translated("Plan", "cannot be read: %1"), {std::strerror(errno)});
        return false;
    }
    lineNumber_ += 1;
    if (line_.back() == '\n') line_.pop_back();
    return true;
}

bool JsonPlan::Open(const std::string& path) {
    in_ = std::fopen(path.c_str(), "re");
    if (in_ == nullptr) {
        error_ = FormatText(Translated("Plan", "cannot be opened: %1"), {std::strerror(errno)});
        return false;
    }
    if (!ReadLine()) {
        if (error_.empty()) error_ = Translated("Plan", "is empty");
        return false;
    }
    JsonResult<JsonRunLine> run = ParseRunLine(line_);
    if (!run.value) {
        error_ =
            FormatText(Translated("Plan", "is no Sweepkin report this version reads (line 1: %1)"),
                       {run.error});
        return false;
    }
    run_ = std::move(*run.value);
    kbytes_ = SumListedKBytes();
    return true;
}

std::int64_t JsonPlan::SumListedKBytes() {
    const long start = std::ftell(in_);
    if (start < 0) return -1;
    std::int64_t kbytes = 0;
    PlannedEntry entry;
    while (Next(entry)) kbytes = SaturatingAdd(kbytes, entry.size >> 10);
    const bool whole = error_.empty();
    // Back to the first entry, for the run itself.
    error_.clear();
    ended_ = false;
    lineNumber_ = 1;
    std::clearerr(in_);
    if (std::fseek(in_, start, SEEK_SET) != 0) {
        error_ = FormatText(Translated("Plan", "cannot be read again: %1"), {std::strerror(errno)});
        return -1;
    }
    return whole ? kbytes : -1;
}

bool JsonPlan::Next(PlannedEntry& entry) {
    while (!ended_ && ReadLine()) {
        JsonResult<JsonObject> object = ParseJsonLine(line_);
        if (!object.value) {
            error_ = FormatText(Translated("Plan", "line %1: %2"),
                                {std::to_string(lineNumber_), object.error});
            return false;
        }
        const std::string_view type = JsonLineType(*object.value);
        if (type == "end") {
            ended_ = true;
            break;
        }
        JsonResult<JsonEntryLine> line = ParseEntryLine(*object.value);
        if (type != "entry" || !line.value) {
            error_ = FormatText(
                Translated("Plan", "line %1: %2"),
                {std::to_string(lineNumber_),
                 line.value ? Translated("Plan", "not an entry") : std::string_view(line.error)});
            return false;
        }
        // Only what the listing listed is part of the plan.
        if (line.value->status != JsonEntryStatus::Listed) continue;
        entry.path = std::move(line.value->path);
        entry.size = line.value->size;
        entry.device = line.value->device;
        entry.inode = line.value->inode;
        entry.modified = line.value->modified;
        return true;
    }
    if (!ended_ && error_.empty())
        error_ = Translated("Plan", "the report ends before its end line");
    return false;
}

}  // namespace sweepkin
