// The machine-readable report: JSON Lines, one object a line. A run line opens it,
// an entry line follows for each entry the run listed, removed or could not handle,
// and an end line closes it. A listing run's report is read back to remove exactly
// the entries it lists, so the reader is strict and a path always names the exact
// bytes: names that are no UTF-8 carry them as base64 beside a readable form.
//
//   {"type":"run","format":"sweepkin-report","version":1,"program":"1.1.0",
//    "drive":"/home","level":0,"kinds":["temporary"],"defaultLocations":false,
//    "report":"create","started":"2026-12-13T13:30:00Z"}
//   {"type":"entry","path":"/home/a�.tmp","pathBase64":"L2hvbWUvYYAudG1w",
//    "status":"listed","size":123,"device":2049,"inode":1234,"modified":1700000000}
//   {"type":"entry","path":"/home/a/.cache/pip/http-v2/f","status":"listed","size":9,
//    "device":2049,"inode":1240,"modified":1700000000,"kind":"cached",
//    "location":"/home/a/.cache/pip/"}
//   {"type":"end","result":"finished","processedFiles":1,"kBytesProcessed":0,
//    "cleanedFiles":0,"kBytesFreed":0,"errorsFound":0,"elapsedSeconds":2,"notes":[]}
//
// (Each object is one line in the file.) A privileged run's stream (version 3) also
// has progress lines between the run line and the end line:
//
//   {"type":"progress","percent":42,"folder":"/home/a/cache/"}
//
// The JSON itself, strict and generic, is json.h's; this is the report's schema over
// it. Nothing here throws.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json.h"
#include "engine/run_options.h"

namespace sweepkin {

inline constexpr std::string_view kJsonReportFormat = "sweepkin-report";
// Version 2 is the report of a run to the trash: its run line says "toTrash":true
// and its entries may be "trashed", with the "trashPath" they went to. Every other
// run's report is version 1, as before, so that readers of version 1 read it.
inline constexpr std::int64_t kJsonReportVersion = 1;
inline constexpr std::int64_t kJsonTrashReportVersion = 2;
// Version 3 is the stream of a privileged run (sweepkin-run --privileged-run, started
// through pkexec for the wizard): its run line names the "invokingUser" the run was
// made for, and progress lines come between the run line and the end line. A run to
// the trash says so as version 2 does.
inline constexpr std::int64_t kJsonPrivilegedReportVersion = 3;

// ---- Lines ----

struct JsonRunLine {
    std::string program;     // the program's version, "1.1.0"
    std::string drive;       // bytes, as the run got them
    std::string mountPoint;  // bytes: the mount point of the file system holding the drive
    int level = 0;           // 0 lists only; 1 to 3 remove
    bool temporary = false;
    bool unneeded = false;
    bool installation = false;
    bool defaultLocations = false;
    ReportMode report = ReportMode::Disabled;
    std::string started;   // UTC, "2026-12-13T13:30:00Z"
    bool toTrash = false;  // removed entries went to the trash (version 2, or 3)
    // The user a privileged run was made for (version 3); unset in other reports.
    std::optional<std::int64_t> invokingUser = std::nullopt;
};

// How far a privileged run has come (version 3): the percentage of the drive's used
// space walked (above 100 when the estimate was low, as RunObserver::Progress has it)
// and the folder at hand.
struct JsonProgressLine {
    int percent = 0;
    std::string folder;  // bytes
};

enum class JsonEntryStatus { Listed, Removed, Failed, Skipped, Trashed };

// A writer that reuses one of these for every entry keeps the strings' capacity, so
// that a line costs no allocation beyond the output string.
struct JsonEntryLine {
    std::string path;  // bytes, never NUL
    JsonEntryStatus status = JsonEntryStatus::Listed;
    std::int64_t size = 0;     // bytes
    std::uint64_t device = 0;  // the whole 64 bits, as the file system gives them
    std::uint64_t inode = 0;
    std::int64_t modified = 0;  // seconds since 1970
    std::string cause;          // written for Failed and Skipped only
    std::string trashPath;      // bytes; written for Trashed only: where it is now
    // Bytes; for a cached file (caches.h) the cache location it lies in, written as
    // "kind":"cached","location":"..."; empty for every other entry.
    std::string cacheLocation = {};
};

enum class JsonRunResult { Finished, Cancelled, Incomplete };

struct JsonEndLine {
    JsonRunResult result = JsonRunResult::Finished;
    std::int64_t processedFiles = 0;
    std::int64_t kBytesProcessed = 0;
    std::int64_t cleanedFiles = 0;
    std::int64_t kBytesFreed = 0;
    std::int64_t errorsFound = 0;
    std::int64_t elapsedSeconds = 0;
    std::vector<std::string> notes;
};

// ---- Writing ----

// "key":"text" and, when `bytes` are no UTF-8, ,"keyBase64":"..." with the exact
// bytes. `key` is plain ASCII the program chose. False, leaving `out` as it was,
// when memory runs out.
bool AppendJsonPath(std::string& out, std::string_view key, std::string_view bytes);

// Each appends one whole line, ended by "\n", however long its paths make it. When
// memory runs out, `out` stays as it was and the result is false.
[[nodiscard]] bool AppendJsonRunLine(std::string& out, const JsonRunLine& line);
[[nodiscard]] bool AppendJsonEntryLine(std::string& out, const JsonEntryLine& line);
[[nodiscard]] bool AppendJsonEndLine(std::string& out, const JsonEndLine& line);
[[nodiscard]] bool AppendJsonProgressLine(std::string& out, const JsonProgressLine& line);

// ---- Reading ----

// The object's "type" string ("run", "entry", "progress", "end"), empty when it has
// none.
std::string_view JsonLineType(const JsonObject& object);

// The typed lines. Each wants exactly its own keys, in any order, with the values
// the writer gives them; a path comes from its base64 form when there is one, and
// that form must be the exact bytes the readable form shows. Paths never hold NUL.
// The run line wants format kJsonReportFormat and version kJsonReportVersion, or
// kJsonTrashReportVersion with "toTrash", or kJsonPrivilegedReportVersion with
// "invokingUser" (and "toTrash" when it moved to the trash).
JsonResult<JsonRunLine> ParseRunLine(const JsonObject& object);
JsonResult<JsonEntryLine> ParseEntryLine(const JsonObject& object);
JsonResult<JsonEndLine> ParseEndLine(const JsonObject& object);
JsonResult<JsonProgressLine> ParseProgressLine(const JsonObject& object);
JsonResult<JsonRunLine> ParseRunLine(std::string_view line);
JsonResult<JsonEntryLine> ParseEntryLine(std::string_view line);
JsonResult<JsonEndLine> ParseEndLine(std::string_view line);

// Reads one line of a report from `in`, without its line feed, in pieces, so that no
// line of a hostile file takes more memory than a report's longest line.
enum class ReportLineRead { Line, End, TooLong, Failed };
ReportLineRead ReadReportLine(std::FILE* in, std::string& line);

}  // namespace sweepkin
