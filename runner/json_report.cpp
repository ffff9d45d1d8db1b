#include "runner/json_report.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/translate.h"
#include "runner/arguments.h"

namespace sweepkin {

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
    return JsonRunLineOf(FixedOptions(values), MountPointOf(values.drive, sources));
}

JsonPlan::~JsonPlan() {
    if (in_ != nullptr) std::fclose(in_);
}

bool JsonPlan::ReadLine() {
    switch (ReadReportLine(in_, line_)) {
        case ReportLineRead::Line:
            lineNumber_ += 1;
            return true;
        case ReportLineRead::TooLong:
            error_ = FormatText(Translated("Plan", "line %1 is longer than a report's lines"),
                                {std::to_string(lineNumber_ + 1)});
            return false;
        case ReportLineRead::Failed:
            error_ = FormatText(Translated("Plan", "cannot be read: %1"), {std::strerror(errno)});
            return false;
        case ReportLineRead::End:
            break;
    }
    return false;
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
        if (type == "progress" && run_.invokingUser) continue;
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
        entry.cacheLocation = std::move(line.value->cacheLocation);
        return true;
    }
    if (!ended_ && error_.empty())
        error_ = Translated("Plan", "the report ends before its end line");
    return false;
}

void SayLostLines(std::int64_t lost) {
    if (lost <= 0) return;
    std::fprintf(stderr, "%s\n",
                 RunnerMessage(lost == 1 ? Translated("Runner",
                                                      "1 line of the JSON report could not be "
                                                      "written; the report is incomplete")
                                         : Translated("Runner",
                                                      "%1 lines of the JSON report could not "
                                                      "be written; the report is incomplete"),
                               {std::to_string(lost)})
                     .c_str());
}

}  // namespace sweepkin
