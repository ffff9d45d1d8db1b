// Feeds arbitrary bytes to the report reader as one line, and as the path of an entry
// line, then checks what the format promises: the reader never crashes; a line it
// takes as a run, entry or end line reads back the same once written again; and any
// name without NUL comes back byte for byte through a written entry line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "engine/json_lines.h"
#include "engine/utf8.h"

namespace {

void Require(bool holds) {
    if (!holds) std::abort();
}

// One written line: ends in its only line feed, and reads back as JSON.
std::string_view CheckedLine(const std::string& out) {
    Require(!out.empty() && out.back() == '\n' && out.find('\n') == out.size() - 1);
    const std::string_view line(out.data(), out.size() - 1);
    Require(line.size() <= sweepkin::kMaxJsonLineLength);
    Require(sweepkin::IsValidUtf8(line));
    for (const char c : line) Require(static_cast<unsigned char>(c) >= 0x20);
    return line;
}

bool Same(const sweepkin::JsonRunLine& a, const sweepkin::JsonRunLine& b) {
    return a.program == b.program && a.drive == b.drive && a.mountPoint == b.mountPoint &&
           a.level == b.level && a.temporary == b.temporary && a.unneeded == b.unneeded &&
           a.installation == b.installation && a.defaultLocations == b.defaultLocations &&
           a.report == b.report && a.started == b.started && a.toTrash == b.toTrash;
}

bool Same(const sweepkin::JsonEntryLine& a, const sweepkin::JsonEntryLine& b) {
    return a.path == b.path && a.status == b.status && a.size == b.size && a.device == b.device &&
           a.inode == b.inode && a.modified == b.modified && a.cause == b.cause &&
           a.trashPath == b.trashPath;
}

bool Same(const sweepkin::JsonEndLine& a, const sweepkin::JsonEndLine& b) {
    return a.result == b.result && a.processedFiles == b.processedFiles &&
           a.kBytesProcessed == b.kBytesProcessed && a.cleanedFiles == b.cleanedFiles &&
           a.kBytesFreed == b.kBytesFreed && a.errorsFound == b.errorsFound &&
           a.elapsedSeconds == b.elapsedSeconds && a.notes == b.notes;
}

// A line the reader took as `T` is written again and must read back unchanged.
template <typename T, typename Append, typename Read>
void CheckRewrite(const sweepkin::JsonObject& object, Append append, Read read) {
    const sweepkin::JsonResult<T> first = read(object);
    Require(first.value.has_value() != !first.error.empty());
    if (!first.value) return;
    std::string out;
    Require(append(out, *first.value));
    const sweepkin::JsonResult<T> again = read(CheckedLine(out));
    Require(again.value && Same(*first.value, *again.value));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace sweepkin;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const JsonResult<JsonObject> object = ParseJsonLine(bytes);
    Require(object.value.has_value() != !object.error.empty());
    if (object.value) {
        Require(bytes.size() <= kMaxJsonLineLength && IsValidUtf8(bytes));
        CheckRewrite<JsonRunLine>(
            *object.value,
            [](std::string& out, const JsonRunLine& l) { return AppendJsonRunLine(out, l); },
            [](auto&& from) { return ParseRunLine(from); });
        CheckRewrite<JsonEntryLine>(
            *object.value,
            [](std::string& out, const JsonEntryLine& l) { return AppendJsonEntryLine(out, l); },
            [](auto&& from) { return ParseEntryLine(from); });
        CheckRewrite<JsonEndLine>(
            *object.value,
            [](std::string& out, const JsonEndLine& l) { return AppendJsonEndLine(out, l); },
            [](auto&& from) { return ParseEndLine(from); });
    }

    // The bytes as a path.
    JsonEntryLine entry;
    entry.path.assign(bytes);
    entry.status = size % 2 == 0 ? JsonEntryStatus::Listed : JsonEntryStatus::Failed;
    entry.cause.assign(bytes);
    entry.device = size;
    std::string out;
    if (!AppendJsonEntryLine(out, entry)) {
        Require(out.empty() && size * 12 + 256 > kMaxJsonLineLength);
    } else {
        const JsonResult<JsonEntryLine> read = ParseEntryLine(CheckedLine(out));
        if (bytes.empty() || bytes.find('\0') != std::string_view::npos) {
            Require(!read.value);
        } else {
            Require(read.value && read.value->path == bytes && read.value->device == size);
            Require((out.find("\"pathBase64\":") != std::string::npos) != IsValidUtf8(bytes));
        }
    }

    // Base64: what is written decodes to the bytes; what decodes is written alike.
    out.clear();
    Require(Base64Encode(out, bytes));
    Require(Base64Decode(out) == bytes);
    if (const std::optional<std::string> decoded = Base64Decode(bytes)) {
        out.clear();
        Require(Base64Encode(out, *decoded) && out == bytes);
    }
    return 0;
}
