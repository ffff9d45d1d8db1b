#include "engine/json_report.h"

#include <ctime>
#include <new>
#include <string>
#include <vector>

#include "engine/summary.h"
#include "engine/text.h"
#include "sweepkin/version.h"

namespace sweepkin {
namespace {

// The terminal's redraw rate: often enough for a bar to move smoothly, seldom enough
// that a reader spends nothing on it.
constexpr auto kProgressInterval = std::chrono::milliseconds(100);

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
    return FormatMoment(std::time(nullptr), TimeZone::Utc, "%Y-%m-%dT%H:%M:%SZ");
}

JsonReport::JsonReport(std::FILE* out, const EntryStat* identity, JsonRunLine run,
                       RunObserver& display)
    : out_(out),
      hasIdentity_(identity != nullptr),
      identity_(identity != nullptr ? *identity : EntryStat{}),
      run_(std::move(run)),
      display_(display) {
    // Unbuffered, so that each line is handed to the system as it is written and its
    // failure shows on it.
    std::setvbuf(out_, nullptr, _IONBF, 0);
}

void JsonReport::Write() {
    if (broken_) {
        lost_ += 1;
        return;
    }
    // On an unbuffered stream a write that leaves no error behind has reached the
    // system whole, so the lost lines are told exactly, and the run learns of a
    // failure (CanRecord) before it acts on the next entry.
    std::fwrite(line_.data(), 1, line_.size(), out_);
    if (std::ferror(out_)) {
        broken_ = true;
        lost_ += 1;
    }
}

bool JsonReport::CanRecord(std::string_view directory, std::string_view name) {
    if (broken_) return false;
    // Room for the longest line this entry can make (its path escaped, and in the
    // base64 form, and a trash path as long), so that writing it later cannot fail.
    const std::size_t path = directory.size() + name.size();
    try {
        line_.reserve(16 * path + 1024);
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    return display_.CanRecord(directory, name);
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
    if (run_.invokingUser) {
        const auto now = std::chrono::steady_clock::now();
        if (now - lastProgress_ >= kProgressInterval) {
            lastProgress_ = now;
            line_.clear();
            bool made = false;
            try {
                progress_.percent = percent;
                progress_.folder.assign(folder);
                made = AppendJsonProgressLine(line_, progress_);
            } catch (const std::bad_alloc&) {
            }
            if (made)
                Write();
            else
                lost_ += 1;
        }
    }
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
    entry_.cacheLocation.assign(event.cacheLocation);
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
    end.processedFiles = report.counts.processedFiles;
    end.kBytesProcessed = report.counts.kBytesProcessed;
    end.cleanedFiles = report.counts.cleanedFiles;
    end.kBytesFreed = report.counts.bytesFreed >> 10;
    end.errorsFound = report.listing.entries;
    end.elapsedSeconds = report.counts.elapsedMilliseconds / 1000;
    end.notes = SplitNotes(FormatRunNotes(report));
    line_.clear();
    if (AppendJsonEndLine(line_, end))
        Write();
    else
        lost_ += 1;
    display_.Finished(report);
}

JsonRunLine JsonRunLineOf(const CleanOptions& options, std::string mountPoint) {
    JsonRunLine run;
    run.program = SWEEPKIN_VERSION;
    run.drive = options.Drive();
    run.mountPoint = std::move(mountPoint);
    run.level = options.Aggressiveness();
    run.temporary = options.Temporary();
    run.unneeded = options.Unneeded();
    run.installation = options.Installation();
    run.defaultLocations = options.CleanDefault();
    run.report = options.Report();
    run.toTrash = options.ToTrash() && run.level > 0;
    return run;
}

}  // namespace sweepkin
