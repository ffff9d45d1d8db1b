#include "runner/restore.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/cleanup.h"
#include "engine/json_lines.h"
#include "engine/text.h"
#include "engine/trash.h"

namespace sweepkin {
namespace {

// Each list in the summary names at most this many entries.
constexpr std::size_t kNamedPerList = 20;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// One line of at most a report's longest line, without its line feed; false at the
// end or on a line too long (then `error` says so).
bool ReadLine(std::FILE* in, std::string& line, std::string& error) {
    line.clear();
    char piece[4096];
    while (std::fgets(piece, sizeof piece, in) != nullptr) {
        line.append(piece);
        if (line.size() > kMaxJsonLineLength + 2) {
            error = "a line is longer than a report's lines";
            return false;
        }
        if (line.back() == '\n') break;
    }
    if (line.empty()) {
        if (std::ferror(in)) error = std::string("cannot be read: ") + std::strerror(errno);
        return false;
    }
    if (line.back() == '\n') line.pop_back();
    return true;
}

struct Listed {
    std::vector<std::string> paths;
    std::int64_t count = 0;

    void Add(const std::string& path, std::error_code cause) {
        count += 1;
        if (paths.size() >= kNamedPerList) return;
        std::string shown;
        AppendEscaped(shown, path);
        if (cause) shown.append(" (").append(cause.message()).append(")");
        paths.push_back(std::move(shown));
    }

    void AppendTo(std::string& out, std::string_view one, std::string_view many) const {
        if (count == 0) return;
        out.append("\n").append(std::to_string(count)).append(" ");
        out.append(count == 1 ? one : many).append(":\n");
        for (const std::string& path : paths) out.append("  ").append(path).append("\n");
        if (count > static_cast<std::int64_t>(paths.size()))
            out.append("  and ").append(std::to_string(count - paths.size())).append(" more\n");
    }
};

}  // namespace

RestoreOutcome RestoreFromReport(const std::string& path, bool makeFolders, FileSystem& fs) {
    RestoreOutcome outcome;
    std::string shownPath;
    AppendEscaped(shownPath, path);
    const auto refuse = [&](const std::string& why) {
        outcome.exitStatus = 2;
        outcome.summary = "sweepkin-run: the report '" + shownPath + "' " + why;
        return outcome;
    };
    const std::unique_ptr<std::FILE, FileCloser> in(std::fopen(path.c_str(), "re"));
    if (!in) return refuse(std::string("cannot be opened: ") + std::strerror(errno));
    std::string line, error;
    if (!ReadLine(in.get(), line, error)) return refuse(error.empty() ? "is empty" : error);
    JsonResult<JsonRunLine> run = ParseRunLine(line);
    if (!run.value)
        return refuse("is no Sweepkin report this version reads (line 1: " + run.error + ")");
    if (!run.value->toTrash)
        return refuse("is the report of a run that moved nothing to the trash");

    TrashRestorer restorer(fs, makeFolders);
    const std::string rootPath = RootOf(run.value->drive);
    if (const std::error_code cause = restorer.Open(rootPath)) {
        std::string drive;
        AppendEscaped(drive, rootPath);
        return refuse("names the drive '" + drive +
                      "', which cannot be opened: " + cause.message());
    }

    std::int64_t trashed = 0, restored = 0, alreadyBack = 0;
    Listed taken, folderGone, changed, goneFromTrash, failed;
    std::int64_t lineNumber = 1;
    bool ended = false;
    std::string stopped;
    while (!ended && ReadLine(in.get(), line, error)) {
        lineNumber += 1;
        JsonResult<JsonObject> object = ParseJsonLine(line);
        if (!object.value) {
            stopped = "line " + std::to_string(lineNumber) + ": " + object.error;
            break;
        }
        if (JsonLineType(*object.value) == "end") {
            ended = true;
            break;
        }
        JsonResult<JsonEntryLine> entry = ParseEntryLine(*object.value);
        if (!entry.value) {
            stopped = "line " + std::to_string(lineNumber) + ": " + entry.error;
            break;
        }
        if (entry.value->status != JsonEntryStatus::Trashed) continue;
        trashed += 1;
        const TrashedEntry item{entry.value->path,   entry.value->trashPath, entry.value->size,
                                entry.value->device, entry.value->inode,     entry.value->modified};
        std::error_code cause;
        switch (restorer.Restore(item, cause)) {
            case RestoreResult::Restored:
                restored += 1;
                break;
            case RestoreResult::AlreadyBack:
                alreadyBack += 1;
                break;
            case RestoreResult::NameTaken:
                taken.Add(item.path, {});
                break;
            case RestoreResult::FolderGone:
                folderGone.Add(item.path, {});
                break;
            case RestoreResult::Changed:
                changed.Add(item.path, {});
                break;
            case RestoreResult::GoneFromTrash:
                goneFromTrash.Add(item.path, {});
                break;
            case RestoreResult::Refused:
            case RestoreResult::Failed:
                failed.Add(item.path, cause);
                break;
        }
    }
    if (stopped.empty() && !ended)
        stopped = error.empty() ? "the report ends before its end line" : error;

    std::string& out = outcome.summary;
    out = "Put back " + std::to_string(restored) + " of " + std::to_string(trashed) +
          (trashed == 1 ? " entry" : " entries") + " that the run moved to the trash.\n";
    if (alreadyBack > 0)
        out.append(std::to_string(alreadyBack))
            .append(alreadyBack == 1 ? " entry was" : " entries were")
            .append(" back in place already.\n");
    taken.AppendTo(out,
                   "entry stays in the trash, since its name is taken (move the other away, then "
                   "restore again)",
                   "entries stay in the trash, since their names are taken (move the others away, "
                   "then restore again)");
    folderGone.AppendTo(
        out,
        "entry stays in the trash, since its folder is gone (--restore-parents makes it again)",
        "entries stay in the trash, since their folders are gone (--restore-parents makes them "
        "again)");
    changed.AppendTo(
        out, "entry in the trash is no longer the one the run moved, and was left alone",
        "entries in the trash are no longer the ones the run moved, and were left alone");
    goneFromTrash.AppendTo(out, "entry is no longer in the trash",
                           "entries are no longer in the trash");
    failed.AppendTo(out, "entry could not be put back", "entries could not be put back");
    if (!stopped.empty()) {
        out.append("\nThe report could not be read to its end (");
        AppendEscaped(out, stopped);
        out.append("); the entries after that point were left in the trash.\n");
    }
    if (!out.empty() && out.back() == '\n') out.pop_back();
    const bool allBack = restored + alreadyBack == trashed && stopped.empty();
    outcome.exitStatus = allBack ? 0 : 3;
    return outcome;
}

}  // namespace sweepkin
