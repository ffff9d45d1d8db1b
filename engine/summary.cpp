#include "engine/summary.h"

#include <vector>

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
    line(Translated("Summary", "Processed Files"), report.processedFiles);
    line(Translated("Summary", "KBytes Processed"), report.kBytesProcessed);
    line(Translated("Summary", "Cleaned Files"), report.cleanedFiles);
    line(Translated("Summary", "KBytes Freed"), report.bytesFreed >> 10);
    line(Translated("Summary", "Errors Found"), report.listedEntries);
    text.append("  ")
        .append(Translated("Summary", "Elapsed Time"))
        .append(": ")
        .append(FormatElapsed(report.elapsedMilliseconds / 1000));
    return text;
}

namespace {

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
    notes.append("\n\n").append(FormatText(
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

}  // namespace

std::string FormatRunNotes(const RunReport& report) {
    std::string notes;
    if (report.cutShort == WalkListFull) {
        notes.append("\n\n").append(
            Translated("Summary",
                       "The walk was incomplete: more than 4000 folders were waiting to be "
                       "walked, so part of the drive was not looked at."));
    } else if (report.cutShort == WalkNoMemory) {
        notes.append("\n\n").append(
            Translated("Summary",
                       "The walk was incomplete: memory ran out, so part of the drive was "
                       "not looked at."));
    } else if (report.failures.unreachable) {
        notes.append("\n\n").append(
            Translated("Summary",
                       "The walk was incomplete: some folders could not be reached (too deep, or "
                       "out of resources), so part of the drive was not looked at."));
    }
    AppendFailures(notes, report.failures);
    if (report.unrecorded > 0) {
        notes.append("\n\n").append(CountOf(
            report.unrecorded,
            Translated("Summary",
                       "%1 entry was left alone, as the run's JSON report could not take its "
                       "line: the run acts on nothing its report misses."),
            Translated("Summary",
                       "%1 entries were left alone, as the run's JSON report could not take "
                       "their lines: the run acts on nothing its report misses.")));
    }
    if (report.listing) {
        notes.append("\n\n").append(FormatText(
            report.listedReadOnly == 1
                ? Translated("Summary",
                             "The listing holds %1, %2 KBytes in all; %3 of them is read-only (a "
                             "level 2 run keeps those).")
                : Translated("Summary",
                             "The listing holds %1, %2 KBytes in all; %3 of them are read-only "
                             "(a level 2 run keeps those)."),
            {CountOf(report.listedEntries, Translated("Summary", "%1 entry"),
                     Translated("Summary", "%1 entries")),
             Number(report.listedBytes >> 10), Number(report.listedReadOnly)}));
        if (report.listedInUse > 0)
            notes.append(" ").append(FormatText(
                Translated("Summary",
                           "%1 in use (held open by a running program): a removing run leaves "
                           "those."),
                {CountOf(report.listedInUse, Translated("Summary", "%1 listed entry is"),
                         Translated("Summary", "%1 listed entries are"))}));
    } else if (report.toTrash) {
        const std::string trash = Escaped(report.trashPath);
        if (report.trashError.empty()) {
            notes.append("\n\n").append(
                FormatText(Translated("Summary", "%1 moved to the trash at %2."),
                           {CountOf(report.trashedEntries, Translated("Summary", "%1 entry was"),
                                    Translated("Summary", "%1 entries were")),
                            trash}));
            if (!report.keptReport.empty()) {
                const std::string kept = Escaped(report.keptReport);
                notes.append(" ").append(FormatText(
                    Translated("Summary",
                               "The run's report is kept at %1: sweepkin-run --restore last puts "
                               "them all back while this is the latest run to the trash (after "
                               "that, sweepkin-run --restore %1 does), and a file manager puts "
                               "entries back one by one."),
                    {kept}));
            } else if (!report.keptReportError.empty()) {
                const std::string error = Escaped(report.keptReportError);
                notes.append(" ").append(FormatText(
                    Translated("Summary",
                               "The run's report could not be kept (%1): a file manager puts "
                               "entries back one by one."),
                    {error}));
            } else {
                notes.append(" ").append(
                    Translated("Summary", "A file manager puts entries back one by one."));
            }
            notes.append(" ");
            if (report.trashDays > 0)
                notes.append(FormatText(
                    Translated("Summary",
                               "The space is freed when the trash is emptied: a later run with "
                               "the default locations empties from it what went there more than "
                               "%1 before."),
                    {CountOf(report.trashDays, Translated("Summary", "%1 day"),
                             Translated("Summary", "%1 days"))}));
            else
                notes.append(Translated("Summary",
                                        "The space is freed when the trash is emptied, which a "
                                        "later run with the default locations does."));
        } else {
            const std::string error = Escaped(report.trashError);
            notes.append("\n\n").append(FormatText(
                Translated("Summary",
                           "The trash at %1 could not be used (%2): nothing was moved to it or "
                           "removed."),
                {trash, error}));
        }
    } else if (report.usedKBytesBefore >= 0 && report.usedKBytesAfter >= 0) {
        const std::int64_t measured = report.usedKBytesBefore - report.usedKBytesAfter;
        notes.append("\n\n").append(
            FormatText(Translated("Summary",
                                  "KBytes freed as measured on the drive: %1 (the drive counts "
                                  "blocks: sparse files, hard links, files still open, reserved "
                                  "blocks and other programs' writes make this differ from "
                                  "KBytes Freed)."),
                       {measured < report.measureNoiseKBytes || measured <= 0
                            ? std::string(Translated("Summary", "about 0"))
                            : Number(measured)}));
    }
    if (report.planChanged + report.planGone > 0) {
        notes.append("\n\n").append(FormatText(
            Translated("Summary",
                       "%1 changed since the listing and %2 gone: they were left alone."),
            {CountOf(report.planChanged, Translated("Summary", "%1 listed entry had"),
                     Translated("Summary", "%1 listed entries had")),
             CountOf(report.planGone, Translated("Summary", "%1 was"),
                     Translated("Summary", "%1 were"))}));
    }
    if (report.planKept > 0) {
        notes.append("\n\n").append(
            FormatText(Translated("Summary", "%1 on the keep list: left alone."),
                       {CountOf(report.planKept, Translated("Summary", "%1 listed entry is"),
                                Translated("Summary", "%1 listed entries are"))}));
    }
    if (report.planNotSelected > 0) {
        notes.append("\n\n").append(
            FormatText(Translated("Summary", "%1 not of the listing's kinds: left alone."),
                       {CountOf(report.planNotSelected, Translated("Summary", "%1 listed entry is"),
                                Translated("Summary", "%1 listed entries are"))}));
    }
    if (report.systemKept > 0) {
        notes.append("\n\n").append(CountOf(
            report.systemKept,
            Translated("Summary", "%1 entry kept: it belongs to the installed system."),
            Translated("Summary", "%1 entries kept: they belong to the installed system.")));
    }
    if (!report.planError.empty()) {
        const std::string error = Escaped(report.planError);
        notes.append("\n\n").append(FormatText(
            Translated("Summary",
                       "The plan could not be read to its end (%1); the entries after that "
                       "point were left alone."),
            {error}));
    }
    if (!report.rootKeptBy.empty()) {
        const std::string pattern = Escaped(report.rootKeptBy);
        notes.append("\n\n").append(FormatText(
            Translated("Summary",
                       "The drive lies in a folder kept by the pattern %1: nothing beneath it "
                       "was touched."),
            {pattern}));
    }
    if (report.trashEntriesLeft > 0) {
        const std::string days = CountOf(report.trashDays, Translated("Summary", "%1 day"),
                                         Translated("Summary", "%1 days"));
        const std::string due = LocalMinute(report.trashFirstDue);
        notes.append("\n\n").append(FormatText(
            report.trashEntriesLeft == 1
                ? Translated("Summary",
                             "%1 entry in the trash was left for later: it went there less than "
                             "%2 ago. A run with the default locations after %3 removes it.")
                : Translated("Summary",
                             "%1 entries in the trash were left for later: they went there less "
                             "than %2 ago. A run with the default locations after %3 removes the "
                             "first of them."),
            {Number(report.trashEntriesLeft), days, due}));
    }
    for (const std::string& skipped : report.skippedLocations) {
        notes.append("\n\n");
        AppendEscaped(notes, skipped);
    }
    if (report.reportMode != ReportMode::Disabled) {
        if (report.logPath.empty()) {
            notes.append("\n\n").append(Translated(
                "Summary", "No report log could be created; the run went on without one."));
        } else if (!report.logAtRoot) {
            const std::string path = Escaped(report.logPath);
            notes.append("\n\n").append(FormatText(
                Translated("Summary",
                           "The report log could not be created at the root of the drive; it "
                           "is at %1"),
                {path}));
        }
    }
    return notes;
}

}  // namespace sweepkin
