// Putting back, step by step: OpenReport reads and checks the report's run line,
// TrashedEntries yields each entry the run moved, TrashRestorer (trash.h) finds it in
// the trash and puts it back, and Tally counts each outcome for Summary to say.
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
    switch (ReadReportLine(in, line)) {
        case ReportLineRead::Line:
            return true;
        case ReportLineRead::TooLong:
            error = Translated("Restore", "a line is longer than a report's lines");
            return false;
        case ReportLineRead::Failed:
            error = FormatText(Translated("Restore", "cannot be read: %1"), {std::strerror(errno)});
            return false;
        case ReportLineRead::End:
            break;
    }
    return false;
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

// The report's file; OpenReport leaves it after the run line.
using ReportFile = std::unique_ptr<std::FILE, FileCloser>;

// Opens the report and reads its run line; returns why it cannot be restored from
// (the words after "the report '%1'"), empty when it can.
std::string OpenReport(const std::string& path, ReportFile& in, JsonRunLine& run) {
    in.reset(std::fopen(path.c_str(), "re"));
    if (!in)
        return FormatText(Translated("Restore", "cannot be opened: %1"), {std::strerror(errno)});
    std::string line, error;
    if (!ReadLine(in.get(), line, error))
        return error.empty() ? std::string(Translated("Restore", "is empty")) : error;
    JsonResult<JsonRunLine> parsed = ParseRunLine(line);
    if (!parsed.value)
        return FormatText(
            Translated("Restore", "is no Sweepkin report this version reads (line 1: %1)"),
            {parsed.error});
    if (!parsed.value->toTrash)
        return std::string(
            Translated("Restore", "is the report of a run that moved nothing to the trash"));
    run = std::move(*parsed.value);
    return {};
}

// The entries the report says went to the trash, one at a time, after the run line;
// the others are passed over.
class TrashedEntries {
  public:
    explicit TrashedEntries(std::FILE* in) : in_(in) {}

    // The next trashed entry; false at the end line, or where the report cannot be
    // read on (Stopped() then says why).
    bool Next(TrashedEntry& item) {
        while (!ended_ && stopped_.empty() && ReadLine(in_, line_, error_)) {
            lineNumber_ += 1;
            JsonResult<JsonObject> object = ParseJsonLine(line_);
            if (!object.value) return Stop(object.error);
            if (JsonLineType(*object.value) == "end") {
                ended_ = true;
                return false;
            }
            // A privileged run's stream says how far it came; nothing to put back.
            if (JsonLineType(*object.value) == "progress") continue;
            JsonResult<JsonEntryLine> entry = ParseEntryLine(*object.value);
            if (!entry.value) return Stop(entry.error);
            if (entry.value->status != JsonEntryStatus::Trashed) continue;
            JsonEntryLine& e = *entry.value;
            item = {std::move(e.path), std::move(e.trashPath), e.size, e.device, e.inode,
                    e.modified};
            return true;
        }
        if (stopped_.empty() && !ended_)
            stopped_ =
                error_.empty()
                    ? std::string(Translated("Restore", "the report ends before its end line"))
                    : error_;
        return false;
    }

    // Why the report could not be read to its end line; empty when it was.
    const std::string& Stopped() const { return stopped_; }

  private:
    bool Stop(const std::string& why) {
        stopped_ =
            FormatText(Translated("Restore", "line %1: %2"), {std::to_string(lineNumber_), why});
        return false;
    }

    std::FILE* in_;
    std::string line_, error_, stopped_;
    std::int64_t lineNumber_ = 1;  // the run line is read
    bool ended_ = false;
};

// What came back and what stayed in the trash, and why.
struct Tally {
    std::int64_t trashed = 0, restored = 0, alreadyBack = 0;
    Listed taken, folderGone, changed, goneFromTrash, trashGone, failed;

    void Count(const TrashedEntry& item, RestoreResult result, std::error_code cause) {
        trashed += 1;
        switch (result) {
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
            // The trash path is at fault, not the place the entry would go back to.
            case RestoreResult::TrashRefused:
                failed.Add(item.path, cause, Escaped(item.trashPath) + ": " + cause.message());
                break;
            case RestoreResult::Refused:
            case RestoreResult::Failed:
                failed.Add(item.path, cause);
                break;
        }
    }

    bool AllBack() const { return restored + alreadyBack == trashed; }
};

// The first lines of the summary: how many came back, and how many were back already.
void AppendCounts(std::string& out, const Tally& tally) {
    out.append(FormatText(tally.trashed == 1
                              ? Translated("Restore",
                                           "Put back %1 of %2 entry that the run moved to the "
                                           "trash.")
                              : Translated("Restore",
                                           "Put back %1 of %2 entries that the run moved to "
                                           "the trash."),
                          {std::to_string(tally.restored), std::to_string(tally.trashed)}));
    out.append("\n");
    if (tally.alreadyBack > 0)
        out.append(FormatText(tally.alreadyBack == 1
                                  ? Translated("Restore", "%1 entry was back in place already.")
                                  : Translated("Restore", "%1 entries were back in place already."),
                              {std::to_string(tally.alreadyBack)}))
            .append("\n");
}

// One list for each reason entries stayed in the trash.
void AppendStayed(std::string& out, const Tally& tally, RestoreChoices choices) {
    tally.taken.AppendTo(out,
                         Translated("Restore",
                                    "%1 entry stays in the trash, since its name is taken (move "
                                    "the other away, then restore again)"),
                         Translated("Restore",
                                    "%1 entries stay in the trash, since their names are taken "
                                    "(move the others away, then restore again)"));
    if (choices.commandLineHints && !choices.makeFolders)
        tally.folderGone.AppendTo(out,
                                  Translated("Restore",
                                             "%1 entry stays in the trash, since its folder is "
                                             "gone (--restore-parents makes it again)"),
                                  Translated("Restore",
                                             "%1 entries stay in the trash, since their folders "
                                             "are gone (--restore-parents makes them again)"));
    else
        tally.folderGone.AppendTo(
            out, Translated("Restore", "%1 entry stays in the trash, since its folder is gone"),
            Translated("Restore", "%1 entries stay in the trash, since their folders are gone"));
    tally.changed.AppendTo(out,
                           Translated("Restore",
                                      "%1 entry in the trash is no longer the one the run moved, "
                                      "and was left alone"),
                           Translated("Restore",
                                      "%1 entries in the trash are no longer the ones the run "
                                      "moved, and were left alone"));
    tally.goneFromTrash.AppendTo(
        out,
        Translated("Restore",
                   "%1 entry is no longer in the trash: its trash file is gone, emptied from the "
                   "trash since (a run with the default locations empties what has been there "
                   "long enough) or put back by other means"),
        Translated("Restore",
                   "%1 entries are no longer in the trash: their trash files are gone, emptied "
                   "from the trash since (a run with the default locations empties what has "
                   "been there long enough) or put back by other means"));
    tally.trashGone.AppendTo(
        out,
        Translated("Restore",
                   "%1 entry is no longer in the trash: the trash folder it went to cannot be "
                   "found"),
        Translated("Restore",
                   "%1 entries are no longer in the trash: the trash folder they went to cannot "
                   "be found"));
    tally.failed.AppendTo(out, Translated("Restore", "%1 entry could not be put back"),
                          Translated("Restore", "%1 entries could not be put back"));
}

// What came back and what stayed, one line each; `stopped` says why the report was
// not read to its end, if it was not.
std::string Summary(const Tally& tally, const std::string& stopped, RestoreChoices choices) {
    std::string out;
    AppendCounts(out, tally);
    AppendStayed(out, tally, choices);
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
    return out;
}

}  // namespace

RestoreOutcome RestoreFromReport(const std::string& path, RestoreChoices choices, FileSystem& fs) {
    const auto refuse = [&](std::string_view why) {
        return RestoreOutcome{
            .status = RestoreStatus::Refused,
            .summary =
                FormatText(Translated("Restore", "the report '%1' %2"), {Escaped(path), why}),
        };
    };
    ReportFile in;
    JsonRunLine run;
    if (const std::string why = OpenReport(path, in, run); !why.empty()) return refuse(why);
    // The Recycle Bin keeps where each entry came from and puts it back itself; moving
    // its entries out behind its back would leave its records of them astray.
    if (fs.HasRecycleBin())
        return refuse(Translated("Restore",
                                 "is of a run that moved its entries to the Recycle Bin: "
                                 "restore them from the Recycle Bin itself"));

    TrashRestorer restorer(fs, choices.makeFolders);
    const std::string rootPath = RootOf(run.drive);
    if (const std::error_code cause = restorer.Open(rootPath))
        return refuse(
            FormatText(Translated("Restore", "names the drive '%1', which cannot be opened: %2"),
                       {Escaped(rootPath), cause.message()}));

    Tally tally;
    TrashedEntries entries(in.get());
    TrashedEntry item;
    while (entries.Next(item)) {
        std::error_code cause;
        const RestoreResult result = restorer.Restore(item, cause);
        tally.Count(item, result, cause);
    }
    const bool allBack = tally.AllBack() && entries.Stopped().empty();
    return {
        .status = allBack ? RestoreStatus::AllBack : RestoreStatus::SomeStayed,
        .summary = Summary(tally, entries.Stopped(), choices),
    };
}

}  // namespace sweepkin
