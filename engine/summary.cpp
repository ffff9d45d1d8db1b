#include "engine/summary.h"

#include <vector>

#include "engine/human_size.h"
#include "engine/text.h"
#include "engine/translate.h"

namespace sweepkin {
namespace {

std::string Number(std::int64_t value) {
    return std::to_string(value);
}

// The moment `seconds` (since 1970) in local time, to the minute: "2026-12-20 14:05".
std::string LocalMinute(std::int64_t seconds) {
    return FormatMoment(seconds, TimeZone::Local, "%Y-%m-%d %H:%M");
}

// "1 entry", "2 entries": the text for one or for any other count, with the count
// for %1.
std::string CountOf(std::int64_t count, std::string_view one, std::string_view many) {
    return FormatText(count == 1 ? one : many, {Number(count)});
}

}  // namespace

std::string FormatElapsed(std::int64_t seconds) {
    if (seconds <= 60) return FormatText(Translated("Summary", "%1 secs"), {Number(seconds)});
    return FormatText(Translated("Summary", "%1 mins %2 secs"),
                      {Number(seconds / 60), Number(seconds % 60)});
}

std::string FormatSummary(const RunReport& report) {
    std::string text(Translated("Summary", "Sweepkin has finished the clean-up"));
    text.append("\n\n");
    const std::string drive = Escaped(report.drive);
    text.append(FormatText(Translated("Summary", "Report on drive %1"), {drive}));
    text.append("\n");
    text.append(68, '-').append("\n");
    const auto line = [&text](std::string_view label, std::int64_t value) {
        text.append("  ").append(label).append(": ").append(Number(value)).append("\n");
    };
    const RunCounts& counts = report.counts;
    line(Translated("Summary", "Processed Files"), counts.processedFiles);
    line(Translated("Summary", "KBytes Processed"), counts.kBytesProcessed);
    line(Translated("Summary", "Cleaned Files"), counts.cleanedFiles);
    line(Translated("Summary", "KBytes Freed"), counts.bytesFreed >> 10);
    line(Translated("Summary", "Errors Found"), report.listing.entries);
    text.append("  ")
        .append(Translated("Summary", "Elapsed Time"))
        .append(": ")
        .append(FormatElapsed(counts.elapsedMilliseconds / 1000));
    return text;
}

namespace {

// Each note is a paragraph of its own.
std::string& NewNote(std::string& notes) {
    return notes.append("\n\n");
}

void AppendIncompleteWalk(std::string& notes, const RunFailures& failures) {
    if (failures.cutShort == WalkResult::ListFull) {
        NewNote(notes).append(
            Translated("Summary",
                       "The walk was incomplete: more than 4000 folders were waiting to be "
                       "walked, so part of the drive was not looked at."));
    } else if (failures.cutShort == WalkResult::NoMemory) {
        NewNote(notes).append(
            Translated("Summary",
                       "The walk was incomplete: memory ran out, so part of the drive was "
                       "not looked at."));
    } else if (failures.unreachable) {
        NewNote(notes).append(
            Translated("Summary",
                       "The walk was incomplete: some folders could not be reached (too deep, or "
                       "out of resources), so part of the drive was not looked at."));
    }
}

std::string_view SampleLabel(FailureKind kind) {
    switch (kind) {
        case FailureKind::Examine:
            return Translated("Summary", "not examined");
        case FailureKind::Enter:
            return Translated("Summary", "not entered");
        case FailureKind::Remove:
            return Translated("Summary", "not removed");
    }
    return {};
}

void AppendFailures(std::string& notes, const RunFailures& failures) {
    if (!failures.Any()) return;
    std::vector<std::string> parts;
    if (failures.unexamined > 0)
        parts.push_back(CountOf(failures.unexamined,
                                Translated("Summary", "%1 entry could not be examined"),
                                Translated("Summary", "%1 entries could not be examined")));
    if (failures.notEntered > 0)
        parts.push_back(CountOf(failures.notEntered,
                                Translated("Summary", "%1 folder was not entered"),
                                Translated("Summary", "%1 folders were not entered")));
    if (failures.notRemoved > 0)
        parts.push_back(CountOf(failures.notRemoved, Translated("Summary", "%1 removal failed"),
                                Translated("Summary", "%1 removals failed")));
    std::string list;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            list.append(i + 1 == parts.size() ? Translated("Summary", " and ")
                                              : Translated("Summary", ", "));
        list.append(parts[i]);
    }
    NewNote(notes).append(FormatText(
        failures.first.size() == 1
            ? Translated("Summary", "Not everything could be handled: %1. It was:")
            : Translated("Summary", "Not everything could be handled: %1. The first of them:"),
        {list}));
    for (const RunFailures::Sample& sample : failures.first) {
        notes.append("\n  ").append(SampleLabel(sample.kind)).append(": ");
        AppendEscaped(notes, sample.path);
        notes.append(" (").append(sample.cause.message()).append(")");
    }
}

void AppendUnrecorded(std::string& notes, const LeftAlone& leftAlone) {
    if (leftAlone.unrecorded <= 0) return;
    NewNote(notes).append(
        CountOf(leftAlone.unrecorded,
                Translated("Summary",
                           "%1 entry was left alone, as the run's JSON report could not take its "
                           "line: the run acts on nothing its report misses."),
                Translated("Summary",
                           "%1 entries were left alone, as the run's JSON report could not take "
                           "their lines: the run acts on nothing its report misses.")));
}

// A size in a note gives the exact KBytes, as the summary counts them, and then the
// size people read in brackets; the brackets are part of each note's text, so that
// a language can place them.
void AppendListing(std::string& notes, const ListingCounts& listing) {
    NewNote(notes).append(FormatText(
        listing.readOnly == 1
            ? Translated("Summary",
                         "The listing holds %1, %2 KBytes (%3) in all; %4 of them is read-only "
                         "(a level 2 run keeps those).")
            : Translated("Summary",
                         "The listing holds %1, %2 KBytes (%3) in all; %4 of them are read-only "
                         "(a level 2 run keeps those)."),
        {CountOf(listing.entries, Translated("Summary", "%1 entry"),
                 Translated("Summary", "%1 entries")),
         Number(listing.bytes >> 10), HumanSize(listing.bytes), Number(listing.readOnly)}));
    if (listing.inUse > 0)
        notes.append(" ").append(FormatText(
            Translated("Summary",
                       "%1 in use (held open by a running program): a removing run leaves "
                       "those."),
            {CountOf(listing.inUse, Translated("Summary", "%1 listed entry is"),
                     Translated("Summary", "%1 listed entries are"))}));
}

// How the entries of a run to the trash come back.
void AppendPuttingBack(std::string& notes, const KeptReport& keptReport) {
    if (!keptReport.path.empty()) {
        const std::string kept = Escaped(keptReport.path);
        notes.append(" ").append(FormatText(
            Translated("Summary",
                       "The run's report is kept at %1: sweepkin-run --restore last puts "
                       "them all back while this is the latest run to the trash (after "
                       "that, sweepkin-run --restore %1 does), and a file manager puts "
                       "entries back one by one."),
            {kept}));
    } else if (!keptReport.error.empty()) {
        const std::string error = Escaped(keptReport.error);
        notes.append(" ").append(
            FormatText(Translated("Summary",
                                  "The run's report could not be kept (%1): a file manager puts "
                                  "entries back one by one."),
                       {error}));
    } else {
        notes.append(" ").append(
            Translated("Summary", "A file manager puts entries back one by one."));
    }
}

// When the space of a run to the trash (or to the Recycle Bin) is freed.
void AppendTrashFreeing(std::string& notes, int trashDays, bool recycleBin) {
    notes.append(" ");
    if (trashDays <= 0) {
        notes.append(recycleBin
                         ? Translated("Summary",
                                      "The space is freed when the Recycle Bin is emptied, "
                                      "which a later run with the default locations does.")
                         : Translated("Summary",
                                      "The space is freed when the trash is emptied, which a "
                                      "later run with the default locations does."));
        return;
    }
    notes.append(FormatText(
        recycleBin ? Translated("Summary",
                                "The space is freed when the Recycle Bin is emptied: a later run "
                                "with the default locations empties from it what went there more "
                                "than %1 before.")
                   : Translated("Summary",
                                "The space is freed when the trash is emptied: a later run with "
                                "the default locations empties from it what went there more than "
                                "%1 before."),
        {CountOf(trashDays, Translated("Summary", "%1 day"), Translated("Summary", "%1 days"))}));
}

// A run into the system's Recycle Bin, which keeps where each entry came from and
// puts it back itself.
void AppendRecycleBin(std::string& notes, const RunReport& report) {
    const std::string drive = Escaped(report.trash.path);
    if (!report.trash.error.empty()) {
        const std::string error = Escaped(report.trash.error);
        NewNote(notes).append(FormatText(
            Translated("Summary",
                       "The Recycle Bin of %1 could not be used (%2): nothing was moved to it or "
                       "removed."),
            {drive, error}));
        return;
    }
    NewNote(notes).append(FormatText(
        Translated("Summary",
                   "%1 moved to the Recycle Bin of %2, which puts entries back where they were "
                   "(Restore in the Recycle Bin)."),
        {CountOf(report.trash.entries, Translated("Summary", "%1 entry was"),
                 Translated("Summary", "%1 entries were")),
         drive}));
    AppendTrashFreeing(notes, report.trashAge.days, true);
}

void AppendTrash(std::string& notes, const RunReport& report) {
    if (report.trash.recycleBin) {
        AppendRecycleBin(notes, report);
        return;
    }
    const std::string trash = Escaped(report.trash.path);
    if (!report.trash.error.empty()) {
        const std::string error = Escaped(report.trash.error);
        NewNote(notes).append(FormatText(
            Translated("Summary",
                       "The trash at %1 could not be used (%2): nothing was moved to it or "
                       "removed."),
            {trash, error}));
        return;
    }
    NewNote(notes).append(
        FormatText(Translated("Summary", "%1 moved to the trash at %2."),
                   {CountOf(report.trash.entries, Translated("Summary", "%1 entry was"),
                            Translated("Summary", "%1 entries were")),
                    trash}));
    AppendPuttingBack(notes, report.keptReport);
    AppendTrashFreeing(notes, report.trashAge.days, false);
}

void AppendMeasured(std::string& notes, const MeasuredSpace& measured) {
    const std::optional<std::int64_t> freed = measured.FreedKBytes();
    if (!freed) return;
    if (*freed == 0)
        NewNote(notes).append(
            Translated("Summary", "KBytes freed as measured on the drive: about 0."));
    else
        NewNote(notes).append(
            FormatText(Translated("Summary", "KBytes freed as measured on the drive: %1 (%2)."),
                       {Number(*freed), HumanSizeOfKBytes(*freed)}));
    notes.append(" ").append(
        Translated("Summary",
                   "The drive counts blocks: sparse files, hard links, files still open, "
                   "reserved blocks and other programs' writes make this differ from KBytes "
                   "Freed."));
}

// A plan's entries left alone for the plan's own reasons.
void AppendPlanLeftAlone(std::string& notes, const PlanRecord& plan) {
    if (plan.changed + plan.gone > 0) {
        NewNote(notes).append(FormatText(
            Translated("Summary",
                       "%1 changed since the listing and %2 gone: they were left alone."),
            {CountOf(plan.changed, Translated("Summary", "%1 listed entry had"),
                     Translated("Summary", "%1 listed entries had")),
             CountOf(plan.gone, Translated("Summary", "%1 was"),
                     Translated("Summary", "%1 were"))}));
    }
    if (plan.kept > 0) {
        NewNote(notes).append(
            FormatText(Translated("Summary", "%1 on the keep list: left alone."),
                       {CountOf(plan.kept, Translated("Summary", "%1 listed entry is"),
                                Translated("Summary", "%1 listed entries are"))}));
    }
    if (plan.notSelected > 0) {
        NewNote(notes).append(
            FormatText(Translated("Summary", "%1 not of the listing's kinds: left alone."),
                       {CountOf(plan.notSelected, Translated("Summary", "%1 listed entry is"),
                                Translated("Summary", "%1 listed entries are"))}));
    }
}

void AppendSystemKept(std::string& notes, const LeftAlone& leftAlone) {
    if (leftAlone.systemEntries <= 0) return;
    NewNote(notes).append(
        CountOf(leftAlone.systemEntries,
                Translated("Summary", "%1 entry kept: it belongs to the installed system."),
                Translated("Summary", "%1 entries kept: they belong to the installed system.")));
}

// One note for each record that kept entries, and one for each record that could not
// be read.
void AppendToolKept(std::string& notes, const LeftAlone& leftAlone) {
    const auto& counts = leftAlone.toolEntries;
    const auto note = [&notes](std::int64_t count, std::string_view one, std::string_view many) {
        if (count > 0) NewNote(notes).append(CountOf(count, one, many));
    };
    note(counts.versionControl, Translated("Summary", "%1 entry kept: version control tracks it."),
         Translated("Summary", "%1 entries kept: version control tracks them."));
    note(counts.packageManagers,
         Translated("Summary", "%1 entry kept: a package manager installed it."),
         Translated("Summary", "%1 entries kept: a package manager installed them."));
    note(counts.databases, Translated("Summary", "%1 entry kept: it belongs to a database."),
         Translated("Summary", "%1 entries kept: they belong to a database."));
    note(counts.applicationState,
         Translated("Summary", "%1 empty file kept: it is an application's state."),
         Translated("Summary", "%1 empty files kept: they are applications' state."));
    note(
        counts.undecided,
        Translated("Summary", "%1 entry kept: the record that says whose it is could not be read."),
        Translated("Summary",
                   "%1 entries kept: the records that say whose they are could not be read."));
    for (const std::string& unread : leftAlone.unreadRecords)
        NewNote(notes).append(FormatText(
            Translated("Summary", "A record could not be read, so all it names was kept: %1"),
            {Escaped(unread)}));
}

void AppendPlanError(std::string& notes, const PlanRecord& plan) {
    if (plan.error.empty()) return;
    const std::string error = Escaped(plan.error);
    NewNote(notes).append(
        FormatText(Translated("Summary",
                              "The plan could not be read to its end (%1); the entries after that "
                              "point were left alone."),
                   {error}));
}

void AppendRootKept(std::string& notes, const LeftAlone& leftAlone) {
    if (leftAlone.rootKeptBy.empty()) return;
    const std::string pattern = Escaped(leftAlone.rootKeptBy);
    NewNote(notes).append(FormatText(
        Translated("Summary",
                   "The drive lies in a folder kept by the pattern %1: nothing beneath it "
                   "was touched."),
        {pattern}));
}

void AppendTrashLeft(std::string& notes, const TrashAge& age) {
    if (age.entriesLeft <= 0) return;
    const std::string days =
        CountOf(age.days, Translated("Summary", "%1 day"), Translated("Summary", "%1 days"));
    const std::string due = LocalMinute(age.firstDue);
    NewNote(notes).append(FormatText(
        age.entriesLeft == 1
            ? Translated("Summary",
                         "%1 entry in the trash was left for later: it went there less than "
                         "%2 ago. A run with the default locations after %3 removes it.")
            : Translated("Summary",
                         "%1 entries in the trash were left for later: they went there less "
                         "than %2 ago. A run with the default locations after %3 removes the "
                         "first of them."),
        {Number(age.entriesLeft), days, due}));
}

// What the cached files' step found, and the old cache entries it left whole.
void AppendCached(std::string& notes, const CachedFiles& cached) {
    if (!cached.locations.empty()) {
        const auto count = static_cast<std::int64_t>(cached.locations.size());
        NewNote(notes).append(FormatText(
            Translated("Summary", "Cached files: %1 in %2"),
            {HumanSize(cached.bytes), CountOf(count, Translated("Summary", "%1 location"),
                                              Translated("Summary", "%1 locations"))}));
    }
    const auto note = [&notes](std::int64_t count, std::string_view one, std::string_view many) {
        if (count > 0) NewNote(notes).append(CountOf(count, one, many));
    };
    note(cached.inUse,
         Translated("Summary", "%1 old cache entry was left whole: a program was using its cache."),
         Translated("Summary",
                    "%1 old cache entries were left whole: a program was using their cache."));
    note(cached.held,
         Translated("Summary",
                    "%1 old cache entry was left whole: a part of it is kept, recorded by a "
                    "tool, in use or could not be examined."),
         Translated("Summary",
                    "%1 old cache entries were left whole: a part of each is kept, recorded by "
                    "a tool, in use or could not be examined."));
}

void AppendSkippedLocations(std::string& notes, const LeftAlone& leftAlone) {
    for (const std::string& skipped : leftAlone.skippedLocations)
        AppendEscaped(NewNote(notes), skipped);
}

void AppendLogPlacement(std::string& notes, const LogPlacement& log) {
    if (log.mode == ReportMode::Disabled) return;
    if (log.path.empty()) {
        NewNote(notes).append(
            Translated("Summary", "No report log could be created; the run went on without one."));
    } else if (!log.atRoot) {
        const std::string path = Escaped(log.path);
        NewNote(notes).append(FormatText(
            Translated("Summary",
                       "The report log could not be created at the root of the drive; it "
                       "is at %1"),
            {path}));
    }
}

}  // namespace

std::string FormatRunNotes(const RunReport& report) {
    std::string notes;
    AppendIncompleteWalk(notes, report.failures);
    AppendFailures(notes, report.failures);
    AppendUnrecorded(notes, report.leftAlone);
    switch (report.kind) {
        case RunKind::Listing:
            AppendListing(notes, report.listing);
            break;
        case RunKind::ToTrash:
            AppendTrash(notes, report);
            break;
        case RunKind::Removing:
            AppendMeasured(notes, report.measured);
            break;
    }
    AppendPlanLeftAlone(notes, report.plan);
    AppendSystemKept(notes, report.leftAlone);
    AppendToolKept(notes, report.leftAlone);
    AppendPlanError(notes, report.plan);
    AppendRootKept(notes, report.leftAlone);
    AppendTrashLeft(notes, report.trashAge);
    AppendCached(notes, report.cached);
    AppendSkippedLocations(notes, report.leftAlone);
    AppendLogPlacement(notes, report.log);
    return notes;
}

}  // namespace sweepkin
