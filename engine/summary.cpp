#include "engine/summary.h"

#include <vector>

#include "engine/text.h"

namespace sweepkin {

std::string FormatElapsed(std::int64_t seconds) {
    if (seconds <= 60) return std::to_string(seconds) + " secs";
    return std::to_string(seconds / 60) + " mins " + std::to_string(seconds % 60) + " secs";
}

std::string FormatSummary(const RunReport& report) {
    std::string text = "Sweepkin has finished the clean-up\n\n";
    text.append("Report on drive ");
    AppendEscaped(text, report.drive);
    text.append("\n");
    text.append(68, '-').append("\n");
    const auto line = [&text](std::string_view label, std::int64_t value) {
        text.append("  ").append(label).append(": ").append(std::to_string(value)).append("\n");
    };
    line("Processed Files", report.processedFiles);
    line("KBytes Processed", report.kBytesProcessed);
    line("Cleaned Files", report.cleanedFiles);
    line("KBytes Freed", report.bytesFreed >> 10);
    line("Errors Found", report.listedEntries);
    text.append("  Elapsed Time: ").append(FormatElapsed(report.elapsedMilliseconds / 1000));
    return text;
}

namespace {

std::string CountOf(std::int64_t count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

std::string_view SampleLabel(FailureKind kind) {
    switch (kind) {
        case FailureKind::Examine:
            return "not examined";
        case FailureKind::Enter:
            return "not entered";
        case FailureKind::Remove:
            return "not removed";
    }
    return {};
}

void AppendFailures(std::string& notes, const RunFailures& failures) {
    if (!failures.Any()) return;
    std::vector<std::string> parts;
    if (failures.unexamined > 0)
        parts.push_back(CountOf(failures.unexamined, "entry could not be examined",
                                "entries could not be examined"));
    if (failures.notEntered > 0)
        parts.push_back(
            CountOf(failures.notEntered, "folder was not entered", "folders were not entered"));
    if (failures.notRemoved > 0)
        parts.push_back(CountOf(failures.notRemoved, "removal failed", "removals failed"));
    notes.append("\n\nNot everything could be handled: ");
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) notes.append(i + 1 == parts.size() ? " and " : ", ");
        notes.append(parts[i]);
    }
    notes.append(failures.first.size() == 1 ? ". It was:" : ". The first of them:");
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
        notes.append(
            "\n\nThe walk was incomplete: more than 4000 folders were waiting to be "
            "walked, so part of the drive was not looked at.");
    } else if (report.cutShort == WalkNoMemory) {
        notes.append(
            "\n\nThe walk was incomplete: memory ran out, so part of the drive was "
            "not looked at.");
    } else if (report.failures.unreachable) {
        notes.append(
            "\n\nThe walk was incomplete: some folders could not be reached (too deep, or "
            "out of resources), so part of the drive was not looked at.");
    }
    AppendFailures(notes, report.failures);
    if (report.listing) {
        notes.append("\n\nThe listing holds ")
            .append(CountOf(report.listedEntries, "entry", "entries"))
            .append(", ")
            .append(std::to_string(report.listedBytes >> 10))
            .append(" KBytes in all; ")
            .append(std::to_string(report.listedReadOnly))
            .append(report.listedReadOnly == 1 ? " of them is" : " of them are")
            .append(" read-only (a level 2 run keeps those).");
    } else if (report.toTrash) {
        if (report.trashError.empty()) {
            notes.append("\n\n")
                .append(CountOf(report.trashedEntries, "entry was", "entries were"))
                .append(" moved to the trash at ");
            AppendEscaped(notes, report.trashPath);
            notes.append(
                ": a file manager puts entries back one by one, and sweepkin-run --restore "
                "puts back all that the run's JSON report lists. The space is freed when the "
                "trash is emptied, which a later run with the default locations does.");
        } else {
            notes.append("\n\nThe trash at ");
            AppendEscaped(notes, report.trashPath);
            notes.append(" could not be used (");
            AppendEscaped(notes, report.trashError);
            notes.append("): nothing was moved to it or removed.");
        }
    } else if (report.usedKBytesBefore >= 0 && report.usedKBytesAfter >= 0) {
        notes.append("\n\nKBytes freed as measured on the drive: ")
            .append(std::to_string(report.usedKBytesBefore - report.usedKBytesAfter))
            .append(
                " (the drive counts blocks: sparse files, hard links, files still open, "
                "reserved blocks and other programs' writes make this differ from KBytes "
                "Freed).");
    }
    if (report.planChanged + report.planGone > 0) {
        notes.append("\n\n")
            .append(CountOf(report.planChanged, "listed entry had", "listed entries had"))
            .append(" changed since the listing and ")
            .append(CountOf(report.planGone, "was", "were"))
            .append(" gone: they were left alone.");
    }
    if (report.planKept > 0) {
        notes.append("\n\n")
            .append(CountOf(report.planKept, "listed entry is", "listed entries are"))
            .append(" on the keep list: left alone.");
    }
    if (!report.planError.empty()) {
        notes.append("\n\nThe plan could not be read to its end (");
        AppendEscaped(notes, report.planError);
        notes.append("); the entries after that point were left alone.");
    }
    if (!report.rootKeptBy.empty()) {
        notes.append("\n\nThe drive lies in a folder kept by the pattern ");
        AppendEscaped(notes, report.rootKeptBy);
        notes.append(": nothing beneath it was touched.");
    }
    for (const std::string& skipped : report.skippedLocations) {
        notes.append("\n\n");
        AppendEscaped(notes, skipped);
    }
    if (report.reportMode != ReportMode::Disabled) {
        if (report.logPath.empty()) {
            notes.append("\n\nNo report log could be created; the run went on without one.");
        } else if (!report.logAtRoot) {
            notes.append(
                "\n\nThe report log could not be created at the root of the drive; it is at ");
            AppendEscaped(notes, report.logPath);
        }
    }
    return notes;
}

}  // namespace sweepkin
