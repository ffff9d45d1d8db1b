#include "engine/restore.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/cleanup.h"
#include "engine/json_lines.h"
#include "engine/text.h"
#include "engine/translate.h"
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
            error = Translated("Restore", "a line is longer than a report's lines");
            return false;
        }
        if (line.back() == '\n') break;
    }
    if (line.empty()) {
        if (std::ferror(in))
            error = FormatText(Translated("Restore", "cannot be read: %1"), {std::strerror(errno)});
        return false;
    }
    if (line.back() == '\n') line.pop_back();
    return true;
}

struct Listed {
    std::vector<std::string> paths;
    std::int64_t count = 0;

    // `why`, when given, follows the path in brackets; else the cause's message.
    void Add(const std::string& path, std::error_code cause, std::string_view why = {}) {
        count += 1;
        if (paths.size() >= kNamedPerList) return;
        std::string shown = Escaped(path);
        if (!why.empty())
            shown.append(" (").append(why).append(")");
        else if (cause)
            shown.append(" (").append(cause.message()).append(")");
        paths.push_back(std::move(shown));
    }

    // `one` and `many` carry the count as %1.
    void AppendTo(std::string& out, std::string_view one, std::string_view many) const {
        if (count == 0) return;
        out.append("\n").append(FormatText(count == 1 ? one : many, {std::to_string(count)}));
        out.append(":\n");
        for (const std::string& path : paths) out.append("  ").append(path).append("\n");
        if (count > static_cast<std::int64_t>(paths.size()))
            out.append("  ")
                .append(FormatText(Translated("Restore", "and %1 more"),
                                   {std::to_string(count - paths.size())}))
                .append("\n");
    }
};

}  // namespace

RestoreOutcome RestoreFromReport(const std::string& path, RestoreChoices choices, FileSystem& fs) {
    RestoreOutcome outcome;
    const std::string shownPath = Escaped(path);
    const auto refuse = [&](std::string_view why) {
        outcome.status = RestoreStatus::Refused;
        outcome.summary = FormatText(Translated("Restore", "the report '%1' %2"), {shownPath, why});
        return outcome;
    };
    const std::unique_ptr<std::FILE, FileCloser> in(std::fopen(path.c_str(), "re"));
    if (!in)
        return refuse(
            FormatText(Translated("Restore", "cannot be opened: %1"), {std::strerror(errno)}));
    std::string line, error;
    if (!ReadLine(in.get(), line, error))
        return refuse(error.empty() ? Translated("Restore", "is empty") : error);
    JsonResult<JsonRunLine> run = ParseRunLine(line);
    if (!run.value)
        return refuse(FormatText(
            Translated("Restore", "is no Sweepkin report this version reads (line 1: %1)"),
            {run.error}));
    if (!run.value->toTrash)
        return refuse(
            Translated("Restore", "is the report of a run that moved nothing to the trash"));

    TrashRestorer restorer(fs, choices.makeFolders);
    const std::string rootPath = RootOf(run.value->drive);
    if (const std::error_code cause = restorer.Open(rootPath)) {
        const std::string drive = Escaped(rootPath);
        return refuse(
            FormatText(Translated("Restore", "names the drive '%1', which cannot be opened: %2"),
                       {drive, cause.message()}));
    }

    std::int64_t trashed = 0, restored = 0, alreadyBack = 0;
    Listed taken, folderGone, changed, goneFromTrash, trashGone, failed;
    std::int64_t lineNumber = 1;
    bool ended = false;
    std::string stopped;
    while (!ended && ReadLine(in.get(), line, error)) {
        lineNumber += 1;
        JsonResult<JsonObject> object = ParseJsonLine(line);
        if (!object.value) {
            stopped = FormatText(Translated("Restore", "line %1: %2"),
                                 {std::to_string(lineNumber), object.error});
            break;
        }
        if (JsonLineType(*object.value) == "end") {
            ended = true;
            break;
        }
        JsonResult<JsonEntryLine> entry = ParseEntryLine(*object.value);
        if (!entry.value) {
            stopped = FormatText(Translated("Restore", "line %1: %2"),
                                 {std::to_string(lineNumber), entry.error});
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
            case RestoreResult::GoneFromTrash: {
                const std::string trashFile = Escaped(item.trashPath);
                goneFromTrash.Add(item.path, {},
                                  FormatText(Translated("Restore", "%1 is gone"), {trashFile}));
                break;
            }
            case RestoreResult::TrashGone: {
                const std::string trash =
                    Escaped(item.trashPath.substr(0, item.trashPath.rfind("/files/")));
                trashGone.Add(item.path, cause, trash + ": " + cause.message());
                break;
            }
            case RestoreResult::Refused:
            case RestoreResult::Failed:
                failed.Add(item.path, cause);
                break;
        }
    }
    if (stopped.empty() && !ended)
        stopped = error.empty()
                      ? std::string(Translated("Restore", "the report ends before its end line"))
                      : error;

    std::string& out = outcome.summary;
    out = FormatText(trashed == 1 ? Translated("Restore",
                                               "Put back %1 of %2 entry that the run moved to the "
                                               "trash.")
                                  : Translated("Restore",
                                               "Put back %1 of %2 entries that the run moved to "
                                               "the trash."),
                     {std::to_string(restored), std::to_string(trashed)});
    out.append("\n");
    if (alreadyBack > 0)
        out.append(FormatText(alreadyBack == 1
                                  ? Translated("Restore", "%1 entry was back in place already.")
                                  : Translated("Restore", "%1 entries were back in place already."),
                              {std::to_string(alreadyBack)}))
            .append("\n");
    taken.AppendTo(out,
                   Translated("Restore",
                              "%1 entry stays in the trash, since its name is taken (move the "
                              "other away, then restore again)"),
                   Translated("Restore",
                              "%1 entries stay in the trash, since their names are taken (move "
                              "the others away, then restore again)"));
    if (choices.commandLineHints && !choices.makeFolders)
        folderGone.AppendTo(out,
                            Translated("Restore",
                                       "%1 entry stays in the trash, since its folder is gone "
                                       "(--restore-parents makes it again)"),
                            Translated("Restore",
                                       "%1 entries stay in the trash, since their folders are "
                                       "gone (--restore-parents makes them again)"));
    else
        folderGone.AppendTo(
            out, Translated("Restore", "%1 entry stays in the trash, since its folder is gone"),
            Translated("Restore", "%1 entries stay in the trash, since their folders are gone"));
    changed.AppendTo(out,
                     Translated("Restore",
                                "%1 entry in the trash is no longer the one the run moved, and "
                                "was left alone"),
                     Translated("Restore",
                                "%1 entries in the trash are no longer the ones the run moved, "
                                "and were left alone"));
    goneFromTrash.AppendTo(
        out,
        Translated("Restore",
                   "%1 entry is no longer in the trash: its trash file is gone, emptied from the "
                   "trash since (a run with the default locations empties what has been there "
                   "long enough) or put back by other means"),
        Translated("Restore",
                   "%1 entries are no longer in the trash: their trash files are gone, emptied "
                   "from the trash since (a run with the default locations empties what has "
                   "been there long enough) or put back by other means"));
    trashGone.AppendTo(
        out,
        Translated("Restore",
                   "%1 entry is no longer in the trash: the trash folder it went to cannot be "
                   "found"),
        Translated("Restore",
                   "%1 entries are no longer in the trash: the trash folder they went to cannot "
                   "be found"));
    failed.AppendTo(out, Translated("Restore", "%1 entry could not be put back"),
                    Translated("Restore", "%1 entries could not be put back"));
    if (!stopped.empty()) {
        const std::string shown = Escaped(stopped);
        out.append("\n")
            .append(FormatText(Translated("Restore",
                                          "The report could not be read to its end (%1); the "
                                          "entries after that point were left in the trash."),
                               {shown}))
            .append("\n");
    }
    if (!out.empty() && out.back() == '\n') out.pop_back();
    const bool allBack = restored + alreadyBack == trashed && stopped.empty();
    outcome.status = allBack ? RestoreStatus::AllBack : RestoreStatus::SomeStayed;
    return outcome;
}

}  // namespace sweepkin
