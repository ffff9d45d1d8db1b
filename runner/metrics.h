// --metrics FILE: a run's figures for node_exporter's textfile collector, in the
// Prometheus text exposition format (0.0.4). How the pieces fit: MetricsText is a
// pure function from the run's record to the file's text; ReadCarriedMetrics reads
// back, strictly, a file this program wrote, for what a run carries on from the
// runs before it (the last success, the counters' totals); WriteMetricsFile ties
// them to the file, read through the engine's FileSystem and replaced in one step
// through the platform layer (ReplaceFileWith), so that the collector never reads
// half a file.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/run_report.h"

namespace sweepkin {

// The counters of the file, in the order they are written: entries processed,
// removed (or moved to the trash), listed, failed, kept. Each adds a run's figure to
// the total the file held for the same drive.
inline constexpr std::size_t kMetricsCounters = 5;

// What a run takes over from the file the previous run wrote, for the same drive.
struct CarriedMetrics {
    std::optional<std::int64_t> lastSuccess;  // seconds since 1970
    std::array<std::int64_t, kMetricsCounters> totals{};
};

// The run as the report does not hold it: when it ended, and how long it took as a
// whole (default locations included), measured by the runner.
struct MetricsRun {
    std::int64_t endedAt = 0;  // seconds since 1970
    std::int64_t durationMilliseconds = 0;
    // Refused once its options were read (a saved drive gone, a drive that is no
    // folder): result "refused", the figures nothing, the last success carried.
    bool refused = false;
};

// The file's text for `report`: every sample labelled with the drive, the last
// success the run's end if it finished, else the carried one (left out when none is
// carried).
std::string MetricsText(const RunReport& report, const MetricsRun& run,
                        const CarriedMetrics& carried);

// The values for `drive` in `text`, a file this program wrote; nothing is carried
// (a fresh start of every counter) when the text is not wholly of the form
// MetricsText writes.
CarriedMetrics ReadCarriedMetrics(std::string_view text, std::string_view drive);

// A label value as the format writes it, between the quotes: the drive as the
// report log shows it (bytes that are no UTF-8 and controls as \xHH, a backslash
// doubled), then '\\', '"' and line feeds escaped.
std::string MetricsLabelValue(std::string_view drive);

// Reads the previous file at `path`, makes the text and replaces the file with it.
// On failure the previous file is left as it was.
std::error_code WriteMetricsFile(const std::string& path, const RunReport& report,
                                 const MetricsRun& run);

// `path` split into its folder ("." when it names none) and its name; the name is
// empty when `path` ends in a separator.
struct FolderAndName {
    std::string folder;
    std::string name;
};
FolderAndName SplitFolderAndName(const std::string& path);

}  // namespace sweepkin
