// The metrics file: written by MetricsText, read back by ReadCarriedMetrics, tied to
// the file system by WriteMetricsFile. One table (kCounters) names the counters for
// both directions, so that what is written is what can be read back.
#include "runner/metrics.h"

#include <charconv>

#include "engine/file_system.h"
#include "engine/text.h"
#include "runner/platform.h"

namespace sweepkin {
namespace {

// The file's first line: a file that does not start with it is not this program's,
// and nothing is carried over from it.
constexpr std::string_view kFirstLine =
    "# Written by sweepkin-run --metrics at the end of each run; replaced whole.\n";

// Larger than any file MetricsText writes for one drive; a larger one is no file of ours.
constexpr std::size_t kLargestMetricsFile = 64 * 1024;

constexpr std::string_view kLastSuccess = "sweepkin_run_last_success_timestamp_seconds";

// Counters run on across runs, so that increase() over a window adds up the runs in
// it; each is the run's figure from the report, as the summary and the JSON
// report's end line count it.
struct Counter {
    std::string_view name;
    std::string_view help;
    std::int64_t (*figure)(const RunReport&);
};
constexpr Counter kCounters[kMetricsCounters] = {
    {"sweepkin_entries_processed_total", "Entries the main pass of the runs looked at.",
     [](const RunReport& r) { return r.counts.processedFiles; }},
    {"sweepkin_entries_removed_total", "Entries the runs removed or moved to the trash.",
     [](const RunReport& r) { return r.counts.cleanedFiles; }},
    {"sweepkin_entries_listed_total",
     "Entries listing runs (level 0) listed, which a removing run would remove.",
     [](const RunReport& r) { return r.listing.entries; }},
    {"sweepkin_entries_failed_total",
     "Entries the runs could not examine, enter or remove (in use ones included).",
     [](const RunReport& r) {
         const RunFailures& f = r.failures;
         return SaturatingAdd(SaturatingAdd(f.unexamined, f.notEntered), f.notRemoved);
     }},
    {"sweepkin_entries_kept_total",
     "Entries the runs left alone as the installed system's, or as a plan's entries the keep "
     "list covers.",
     [](const RunReport& r) { return SaturatingAdd(r.leftAlone.systemEntries, r.plan.kept); }},
};

std::string_view ResultName(RunOutcome outcome) {
    switch (outcome) {
        case RunOutcome::Finished:
            return "finished";
        case RunOutcome::Cancelled:
            return "cancelled";
        case RunOutcome::Incomplete:
            return "incomplete";
        case RunOutcome::NoDrive:
            break;
    }
    return "failed";
}

// The drive's space freed as the drive itself counts it, in bytes; nullopt unless a
// removing run measured it. Below the run's own writes the figure says nothing, and
// counts as 0, as the summary shows it.
std::optional<std::int64_t> MeasuredBytesFreed(const RunReport& report) {
    const std::optional<std::int64_t> freed = report.measured.FreedKBytes();
    if (report.kind != RunKind::Removing || !freed) return std::nullopt;
    return *freed > INT64_MAX / 1024 ? INT64_MAX : *freed * 1024;
}

// Seconds with their milliseconds, whatever the locale's decimal mark.
std::string Seconds(std::int64_t milliseconds) {
    const std::string fraction = std::to_string(1000 + milliseconds % 1000).substr(1);
    return std::to_string(milliseconds / 1000) + "." + fraction;
}

class Exposition {
  public:
    explicit Exposition(std::string_view drive)
        : labels_("{drive=\"" + MetricsLabelValue(drive) + "\"") {
        text_ = kFirstLine;
    }

    void Family(std::string_view name, std::string_view type, std::string_view help) {
        text_.append("# HELP ").append(name).append(" ").append(help).append("\n");
        text_.append("# TYPE ").append(name).append(" ").append(type).append("\n");
    }
    // `label`: a second label, `name="value"`, or empty.
    void Sample(std::string_view name, std::string_view label, const std::string& value) {
        text_.append(name).append(labels_);
        if (!label.empty()) text_.append(",").append(label);
        text_.append("} ").append(value).append("\n");
    }

    std::string Text() && { return std::move(text_); }

  private:
    std::string labels_;
    std::string text_;
};

// The value of a sample line that CarriedMetrics takes: a whole number, no sign.
std::optional<std::int64_t> WholeNumber(std::string_view text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    if (text.empty() || text.front() == '-') return std::nullopt;
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

bool IsNumber(std::string_view text) {
    const std::size_t point = text.find('.');
    return WholeNumber(text.substr(0, point)) &&
           (point == std::string_view::npos || WholeNumber(text.substr(point + 1)));
}

bool IsOurName(std::string_view name) {
    if (name == kLastSuccess || name == "sweepkin_run_result" ||
        name == "sweepkin_run_duration_seconds" || name == "sweepkin_bytes_freed")
        return true;
    for (const Counter& counter : kCounters)
        if (name == counter.name) return true;
    return false;
}

}  // namespace

std::string MetricsLabelValue(std::string_view drive) {
    std::string value;
    for (const char c : Escaped(drive)) {
        if (c == '\\' || c == '"') value += '\\';
        value += c == '\n' ? std::string("\\n") : std::string(1, c);
    }
    return value;
}

std::string MetricsText(const RunReport& report, const MetricsRun& run,
                        const CarriedMetrics& carried) {
    Exposition out(report.drive);
    out.Family("sweepkin_run_result", "gauge",
               "1 for how the last run ended (finished, cancelled, incomplete, failed, "
               "refused), 0 for the others.");
    const std::string_view result = run.refused ? "refused" : ResultName(report.outcome);
    for (const std::string_view state :
         {"finished", "cancelled", "incomplete", "failed", "refused"})
        out.Sample("sweepkin_run_result", "result=\"" + std::string(state) + "\"",
                   state == result ? "1" : "0");

    const std::optional<std::int64_t> lastSuccess =
        report.outcome == RunOutcome::Finished && !run.refused ? std::optional(run.endedAt)
                                                               : carried.lastSuccess;
    if (lastSuccess) {
        out.Family(kLastSuccess, "gauge",
                   "When a run on the drive last finished, in seconds since 1970.");
        out.Sample(kLastSuccess, {}, std::to_string(*lastSuccess));
    }

    out.Family("sweepkin_run_duration_seconds", "gauge",
               "How long the last run took, default locations included.");
    out.Sample("sweepkin_run_duration_seconds", {}, Seconds(run.durationMilliseconds));

    for (std::size_t i = 0; i < kMetricsCounters; ++i) {
        const Counter& counter = kCounters[i];
        out.Family(counter.name, "counter", counter.help);
        out.Sample(counter.name, {},
                   std::to_string(SaturatingAdd(carried.totals[i], counter.figure(report))));
    }

    out.Family("sweepkin_bytes_freed", "gauge",
               "Bytes the last run freed: counted, the sizes of what it removed; measured, the "
               "drive's used space before less after (removing runs only).");
    out.Sample("sweepkin_bytes_freed", "source=\"counted\"",
               std::to_string(report.counts.bytesFreed));
    if (const std::optional<std::int64_t> measured = MeasuredBytesFreed(report))
        out.Sample("sweepkin_bytes_freed", "source=\"measured\"", std::to_string(*measured));
    return std::move(out).Text();
}

CarriedMetrics ReadCarriedMetrics(std::string_view text, std::string_view drive) {
    if (!text.starts_with(kFirstLine) || !text.ends_with('\n')) return {};
    text.remove_prefix(kFirstLine.size());
    const std::string ours = "{drive=\"" + MetricsLabelValue(drive) + "\"} ";
    CarriedMetrics carried;
    while (!text.empty()) {
        const std::string_view line = text.substr(0, text.find('\n'));
        text.remove_prefix(line.size() + 1);
        if (line.starts_with("# HELP ") || line.starts_with("# TYPE ")) {
            const std::string_view rest = line.substr(7);
            if (!IsOurName(rest.substr(0, rest.find(' ')))) return {};
            continue;
        }
        const std::size_t brace = line.find('{');
        const std::size_t end = line.rfind("} ");
        if (brace == std::string_view::npos || end == std::string_view::npos || end < brace)
            return {};
        const std::string_view name = line.substr(0, brace);
        const std::string_view value = line.substr(end + 2);
        if (!IsOurName(name) || !IsNumber(value)) return {};
        if (line.substr(brace, end + 2 - brace) != ours) continue;
        // What this program writes there for its own drive is a whole number.
        const std::optional<std::int64_t> whole = WholeNumber(value);
        if (name == kLastSuccess) {
            if (!whole) return {};
            carried.lastSuccess = whole;
        }
        for (std::size_t i = 0; i < kMetricsCounters; ++i) {
            if (name != kCounters[i].name) continue;
            if (!whole) return {};
            carried.totals[i] = *whole;
        }
    }
    return carried;
}

FolderAndName SplitFolderAndName(const std::string& path) {
    const std::size_t slash = path.find_last_of(kPathSeparator == '/' ? "/" : "\\/");
    if (slash == std::string::npos) return {".", path};
    return {slash == 0 ? path.substr(0, 1) : path.substr(0, slash), path.substr(slash + 1)};
}

std::error_code WriteMetricsFile(const std::string& path, const RunReport& report,
                                 const MetricsRun& run) {
    const FolderAndName at = SplitFolderAndName(path);
    if (at.name.empty()) return std::make_error_code(std::errc::is_a_directory);
    // A previous file that cannot be read (none yet, a link, no file of ours) carries
    // nothing: the counters start again, which the collector's reader takes as a reset.
    CarriedMetrics carried;
    FileSystem& fs = SystemFileSystem();
    DirHandle dir;
    EntryStat folder;
    if (!fs.OpenRoot(at.folder, dir, folder)) {
        const OpenDir closer(fs, dir);
        std::string previous;
        if (!fs.ReadFile(dir, at.name.c_str(), kLargestMetricsFile, previous))
            carried = ReadCarriedMetrics(previous, report.drive);
    }
    return ReplaceFileWith(at.folder, at.name, MetricsText(report, run, carried));
}

}  // namespace sweepkin
