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
//   {"type":"end","result":"finished","processedFiles":1,"kBytesProcessed":0,
//    "cleanedFiles":0,"kBytesFreed":0,"errorsFound":0,"elapsedSeconds":2,"notes":[]}
//
// (Each object is one line in the file.) Nothing here throws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/run_options.h"

namespace sweepkin {

inline constexpr std::string_view kJsonReportFormat = "sweepkin-report";
// Version 2 is the report of a run to the trash: its run line says "toTrash":true
// and its entries may be "trashed", with the "trashPath" they went to. Every other
// run's report is version 1, as before, so that readers of version 1 read it.
inline constexpr std::int64_t kJsonReportVersion = 1;
inline constexpr std::int64_t kJsonTrashReportVersion = 2;
// The longest line this program's readers take, not counting its line feed. The
// format sets no limit and the writer writes a line of any length (a path of a deep
// tree makes one of megabytes); the limit keeps a hostile file from taking more
// memory than that.
inline constexpr std::size_t kMaxJsonLineLength = 64 << 20;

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
    bool toTrash = false;  // removed entries went to the trash (version 2)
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

// Each of these appends to `out` and returns false, leaving `out` as it was, when
// memory runs out.
//
// AppendJsonString: `text` as a JSON string, quotes included. Bytes that are no UTF-8
// become U+FFFD each. Beyond what JSON demands, DEL, the C1 controls, the
// bidirectional controls (U+202E...) and the line and paragraph separators are
// written as \uXXXX, so that the file shows each entry on one line, in its order.
bool AppendJsonString(std::string& out, std::string_view text);
// "key":"text" and, when `bytes` are no UTF-8, ,"keyBase64":"..." with the exact
// bytes. `key` is plain ASCII the program chose.
bool AppendJsonPath(std::string& out, std::string_view key, std::string_view bytes);
// Standard base64 with padding.
bool Base64Encode(std::string& out, std::string_view bytes);

// Takes only the canonical form Base64Encode writes: padded, no white space, unused
// bits zero. nullopt for anything else.
std::optional<std::string> Base64Decode(std::string_view text);

// Each appends one whole line, ended by "\n". When the line would be longer than a
// reader takes (a path in a very deep tree), or memory runs out, `out` stays as it
// was and the result is false.
[[nodiscard]] bool AppendJsonRunLine(std::string& out, const JsonRunLine& line);
[[nodiscard]] bool AppendJsonEntryLine(std::string& out, const JsonEntryLine& line);
[[nodiscard]] bool AppendJsonEndLine(std::string& out, const JsonEndLine& line);

// ---- Reading ----

// A value of one line's object: a string, an integer, a boolean, null, or an array
// of strings; nothing nests deeper.
struct JsonValue {
    enum class Type { Null, Boolean, Integer, String, Strings };
    Type type = Type::Null;
    bool boolean = false;
    // Integers from -2^63 to 2^64 - 1, so that device and inode numbers fit whole.
    bool negative = false;
    std::uint64_t magnitude = 0;
    std::string text;                  // decoded UTF-8, may hold NUL
    std::vector<std::string> strings;  // likewise

    std::optional<std::int64_t> AsInt64() const;
    std::optional<std::uint64_t> AsUint64() const;
};

struct JsonMember {
    std::string key;
    JsonValue value;
};

// The members in the order the line has them; no key twice.
using JsonObject = std::vector<JsonMember>;

// The value, or an error: a short English sentence that never quotes the line.
template <typename T>
struct JsonResult {
    std::optional<T> value;
    std::string error;
};

// Parses one line (without its line feed; a trailing "\r" or "\n" counts as white
// space). Strict: valid UTF-8, RFC 8259 syntax, nothing after the object, no
// duplicate keys, no surrogate escape without its pair, no fractions or exponents.
JsonResult<JsonObject> ParseJsonLine(std::string_view line);

// The object's "type" string ("run", "entry", "end"), empty when it has none.
std::string_view JsonLineType(const JsonObject& object);

// The typed lines. Each wants exactly its own keys, in any order, with the values
// the writer gives them; a path comes from its base64 form when there is one, and
// that form must be the exact bytes the readable form shows. Paths never hold NUL.
// The run line wants format kJsonReportFormat and version kJsonReportVersion, or
// kJsonTrashReportVersion with "toTrash".
JsonResult<JsonRunLine> ParseRunLine(const JsonObject& object);
JsonResult<JsonEntryLine> ParseEntryLine(const JsonObject& object);
JsonResult<JsonEndLine> ParseEndLine(const JsonObject& object);
JsonResult<JsonRunLine> ParseRunLine(std::string_view line);
JsonResult<JsonEntryLine> ParseEntryLine(std::string_view line);
JsonResult<JsonEndLine> ParseEndLine(std::string_view line);

}  // namespace sweepkin
