// The report's schema over json.h's lines: the run, entry and end lines, their keys,
// the names of their values and the versions. The writers come first, then the
// readers, each in the order of the lines. A reader asks Fields for each key it
// knows, and Fields fails on any key it was never asked about, so that a reader
// takes exactly the keys its writer gives.
#include "engine/json_lines.h"

#include <algorithm>
#include <limits>
#include <new>

#include "engine/translate.h"
#include "engine/utf8.h"

namespace sweepkin {
namespace {

// These tables are indexed by the numeric value of their enum when writing, and the index found is
// cast back when reading, so each must keep the enum's order. "skipped" stands at index 3 because
// JsonEntryStatus::Skipped is 3; a name put in the middle would shift the meaning of those after
// it.
constexpr std::string_view kReportModes[] = {"disabled", "create", "view"};
constexpr std::string_view kStatuses[] = {"listed", "removed", "failed", "skipped", "trashed"};
constexpr std::string_view kResults[] = {"finished", "cancelled", "incomplete"};
// The order must match the `chosen` arrays in AppendJsonRunLine and ParseRunLine, which pair a
// flag with its name by position alone.
constexpr std::string_view kKinds[] = {"temporary", "unneeded", "installation"};
// The kind of an entry line that is a cached file.
constexpr std::string_view kCachedKind = "cached";

// Writer and reader both ask this, so the statuses that must have a "cause" cannot drift apart
// between the two.
bool CarriesCause(JsonEntryStatus status) {
    return status == JsonEntryStatus::Failed || status == JsonEntryStatus::Skipped;
}

// "key":"text" and, when `bytes` are no UTF-8, ,"keyBase64":"..." with the exact
// bytes.
void WritePath(std::string& out, std::string_view key, std::string_view bytes) {
    // The key goes out unescaped, and no comma is put before it: the caller adds one where a
    // member precedes the path.
    out.push_back('"');
    out.append(key).append("\":");
    json_write::String(out, bytes);
    if (IsValidUtf8(bytes)) return;
    out.append(",\"").append(key).append("Base64\":\"");
    json_write::Base64(out, bytes);
    out.push_back('"');
}

// Reads the members of one line's object by key, and tells a key it was never asked
// about.
class Fields {
  public:
    // `used_` runs parallel to the object's members, one flag each. The object is held by
    // reference and must outlive this reader and the pointers it hands out.
    explicit Fields(const JsonObject& object) : object_(object), used_(object.size(), false) {}

    // The first member with the key is marked as used even if its value later turns out to be
    // wrong. A second member with the same key stays unmarked, so NothingElse refuses a line with
    // duplicates.
    const JsonValue* Find(std::string_view key) {
        for (std::size_t i = 0; i < object_.size(); ++i) {
            if (object_[i].key == key) {
                used_[i] = true;
                return &object_[i].value;
            }
        }
        return nullptr;
    }

    // `what` is a text marked with SWEEPKIN_TEXT("JsonReport", ...), translated only on
    // failure; FailKey's has the key for %1.
    bool Fail(std::string_view what) {
        // The first failure is kept and later ones are dropped, so the message names the original
        // cause. The constant false lets a reader write `return Fail(...)`.
        if (error.empty()) error.assign(TranslatedText("JsonReport", what));
        return false;
    }
    bool FailKey(std::string_view key, std::string_view what) {
        if (error.empty()) error = FormatText(TranslatedText("JsonReport", what), {key});
        return false;
    }

    // Tells a missing key from one of the wrong type. `what` is used for the wrong type only, so
    // each caller passes the text that fits the type it wants.
    const JsonValue* Typed(std::string_view key, JsonValue::Type type, std::string_view what) {
        const JsonValue* value = Find(key);
        if (value == nullptr) {
            FailKey(key, SWEEPKIN_TEXT("JsonReport", "\"%1\" is missing"));
            return nullptr;
        }
        if (value->type != type) {
            FailKey(key, what);
            return nullptr;
        }
        return value;
    }

    bool Text(std::string_view key, std::string& out) {
        const JsonValue* value =
            Typed(key, JsonValue::Type::String, SWEEPKIN_TEXT("JsonReport", "\"%1\" is no string"));
        if (value == nullptr) return false;
        out = value->text;
        return true;
    }

    // A missing or mistyped key has already set its error inside Text; only a string with other
    // content gets the error given here.
    bool Is(std::string_view key, std::string_view expected) {
        std::string text;
        if (!Text(key, text)) return false;
        return text == expected ||
               FailKey(key, SWEEPKIN_TEXT("JsonReport", "\"%1\" has an unexpected value"));
    }

    template <std::size_t N>
    bool OneOf(std::string_view key, const std::string_view (&names)[N], std::size_t& index) {
        std::string text;
        if (!Text(key, text)) return false;
        // `index` is the caller's variable and ends as N when nothing matches, so it may be used
        // only after a true result. For "failed" in kStatuses the loop stops at 2, which is
        // JsonEntryStatus::Failed.
        for (index = 0; index < N; ++index) {
            if (names[index] == text) return true;
        }
        return FailKey(key, SWEEPKIN_TEXT("JsonReport", "\"%1\" has an unknown value"));
    }

    bool Bool(std::string_view key, bool& out) {
        const JsonValue* value = Typed(key, JsonValue::Type::Boolean,
                                       SWEEPKIN_TEXT("JsonReport", "\"%1\" is no boolean"));
        if (value == nullptr) return false;
        out = value->boolean;
        return true;
    }

    bool Int64(std::string_view key, std::int64_t& out, std::int64_t lowest, std::int64_t highest) {
        const JsonValue* value = Typed(key, JsonValue::Type::Integer,
                                       SWEEPKIN_TEXT("JsonReport", "\"%1\" is no integer"));
        if (value == nullptr) return false;
        // An integer that does not fit 64 signed bits gives no number and is reported like one
        // outside the bounds. Both bounds are inclusive, and `out` is written only once the value
        // has passed.
        const std::optional<std::int64_t> number = value->AsInt64();
        if (!number || *number < lowest || *number > highest) {
            return FailKey(key, SWEEPKIN_TEXT("JsonReport", "\"%1\" is out of range"));
        }
        out = *number;
        return true;
    }

    bool Count(std::string_view key, std::int64_t& out) {
        return Int64(key, out, 0, std::numeric_limits<std::int64_t>::max());
    }

    // Device and inode numbers use the whole unsigned range, so a value above 9223372036854775807,
    // which Int64 would refuse, must still be read.
    bool Uint64(std::string_view key, std::uint64_t& out) {
        const JsonValue* value = Typed(key, JsonValue::Type::Integer,
                                       SWEEPKIN_TEXT("JsonReport", "\"%1\" is no integer"));
        if (value == nullptr) return false;
        const std::optional<std::uint64_t> number = value->AsUint64();
        if (!number) return FailKey(key, SWEEPKIN_TEXT("JsonReport", "\"%1\" is out of range"));
        out = *number;
        return true;
    }

    const std::vector<std::string>* Strings(std::string_view key) {
        const JsonValue* value =
            Typed(key, JsonValue::Type::Strings,
                  SWEEPKIN_TEXT("JsonReport", "\"%1\" is no array of strings"));
        return value == nullptr ? nullptr : &value->strings;
    }

    // The exact bytes of a path: the base64 form when there is one, and then it must
    // be what the readable form shows, so that what a person reads in the file is
    // what is acted on.
    bool Path(std::string_view key, std::string& out) {
        std::string text;
        if (!Text(key, text)) return false;
        // Builds the same companion key that WritePath writes: "trashPath" becomes
        // "trashPathBase64".
        std::string base64Key(key);
        base64Key.append("Base64");
        // Asking for the companion also marks it as used. Without it the readable text is itself
        // the path, as the writer leaves the companion out for valid UTF-8.
        if (const JsonValue* encoded = Find(base64Key); encoded != nullptr) {
            if (encoded->type != JsonValue::Type::String) {
                return FailKey(base64Key, SWEEPKIN_TEXT("JsonReport", "\"%1\" is no string"));
            }
            std::optional<std::string> bytes = Base64Decode(encoded->text);
            if (!bytes)
                return FailKey(base64Key, SWEEPKIN_TEXT("JsonReport", "\"%1\" is no valid base64"));
            // WritePath adds base64 only for bytes that are no UTF-8. Holding the reader to that
            // leaves one accepted spelling for each name.
            if (IsValidUtf8(*bytes))
                return FailKey(base64Key,
                               SWEEPKIN_TEXT("JsonReport", "\"%1\" is given for a UTF-8 name"));
            // The readable form cannot be turned back into the bytes, so the comparison goes the
            // other way: the decoded bytes are made readable again and must give the same text.
            if (JsonReadable(*bytes) != text) {
                return FailKey(
                    base64Key,
                    SWEEPKIN_TEXT("JsonReport", "\"%1\" names other bytes than the readable form"));
            }
            out = std::move(*bytes);
        } else {
            out = std::move(text);
        }
        // Tested after both branches, because it must hold whichever form gave the bytes. A system
        // call would take the path to end at the NUL and so act on a shorter name.
        if (out.find('\0') != std::string::npos)
            return FailKey(key, SWEEPKIN_TEXT("JsonReport", "\"%1\" holds a NUL byte"));
        return true;
    }

    bool NothingElse() {
        // Meaningful only after every read has been made, since a key counts as foreign just
        // because nobody has asked for it yet.
        if (std::find(used_.begin(), used_.end(), false) != used_.end()) {
            return Fail(
                SWEEPKIN_TEXT("JsonReport", "the line has a key that does not belong to it"));
        }
        return true;
    }

    std::string error;

  private:
    const JsonObject& object_;
    std::vector<bool> used_;
};

// The frame around each typed reader: it checks "type", lets `read` fill a fresh line, then checks
// for leftover keys. `read` returns false after setting an error through `fields`, and the
// half-filled line is then dropped, so a caller gets a complete line or none.
template <typename T, typename Read>
JsonResult<T> ReadTyped(const JsonObject& object, std::string_view type, Read read) {
    JsonResult<T> result;
    try {
        Fields fields(object);
        T line;
        // The order matters: a line of another type fails on "type" before its other keys are
        // looked at, and NothingElse must come last.
        if (fields.Is("type", type) && read(fields, line) && fields.NothingElse()) {
            result.value = std::move(line);
        } else {
            result.error = std::move(fields.error);
        }
    } catch (const std::bad_alloc&) {
        // Clears the value so that a result never holds both a line and an error.
        result.value.reset();
        result.error = "out of memory";
    }
    return result;
}

// Joins the two steps for callers that hold raw text. The type of the `read` parameter also picks
// the JsonObject overload when a caller passes `&ParseRunLine`, whose name has a string_view
// overload too.
template <typename T>
JsonResult<T> ParseThenRead(std::string_view line, JsonResult<T> (*read)(const JsonObject&)) {
    JsonResult<JsonObject> object = ParseJsonLine(line);
    if (!object.value) return {std::nullopt, std::move(object.error)};
    return read(*object.value);
}

}  // namespace

// ---- Writing ----

bool AppendJsonPath(std::string& out, std::string_view key, std::string_view bytes) {
    // Adds just the member, with no comma, brace or line feed, so that it can go into an object
    // the caller is building.
    return AppendOrNothing(out, [&] { WritePath(out, key, bytes); });
}

bool AppendJsonRunLine(std::string& out, const JsonRunLine& line) {
    return AppendJsonLine(out, [&] {
        out.append("{\"type\":\"run\"");
        json_write::Quoted(out, "format", kJsonReportFormat);
        // The user is tested first, so a privileged run to the trash is version 3, not 2, and
        // tells of the trash by its "toTrash" key. With neither, the version is 1.
        json_write::Number(out, "version",
                           line.invokingUser ? kJsonPrivilegedReportVersion
                           : line.toTrash    ? kJsonTrashReportVersion
                                             : kJsonReportVersion);
        json_write::Quoted(out, "program", line.program);
        // The json_write functions that take a key bring their own leading comma; WritePath does
        // not, so one is pushed before each path.
        out.push_back(',');
        WritePath(out, "drive", line.drive);
        out.push_back(',');
        WritePath(out, "mountPoint", line.mountPoint);
        json_write::Number(out, "level", line.level);
        json_write::Key(out, "kinds");
        out.push_back('[');
        const bool chosen[] = {line.temporary, line.unneeded, line.installation};
        bool first = true;
        // Names come out in the table's order. With only `unneeded` and `installation` set, i = 0
        // is passed over and the array becomes ["unneeded","installation"], the comma depending on
        // `first` and not on i. With no flag set it is [].
        for (std::size_t i = 0; i < std::size(kKinds); ++i) {
            if (!chosen[i]) continue;
            if (!first) out.push_back(',');
            json_write::String(out, kKinds[i]);
            first = false;
        }
        out.push_back(']');
        json_write::Bool(out, "defaultLocations", line.defaultLocations);
        // Left out when false, not written as false: ParseRunLine refuses the key in version 1,
        // and refuses a false value in the other versions.
        if (line.toTrash) json_write::Bool(out, "toTrash", true);
        json_write::Quoted(out, "report", kReportModes[static_cast<int>(line.report)]);
        json_write::Quoted(out, "started", line.started);
        if (line.invokingUser) json_write::Number(out, "invokingUser", *line.invokingUser);
        out.push_back('}');
    });
}

bool AppendJsonEntryLine(std::string& out, const JsonEntryLine& line) {
    return AppendJsonLine(out, [&] {
        out.append("{\"type\":\"entry\",");
        WritePath(out, "path", line.path);
        json_write::Quoted(out, "status", kStatuses[static_cast<int>(line.status)]);
        json_write::Number(out, "size", line.size);
        json_write::Number(out, "device", line.device);
        json_write::Number(out, "inode", line.inode);
        json_write::Number(out, "modified", line.modified);
        // A listed entry carries a cause only where a removing run would leave it.
        if (CarriesCause(line.status) ||
            (line.status == JsonEntryStatus::Listed && !line.cause.empty()))
            json_write::Quoted(out, "cause", line.cause);
        // ParseEntryLine demands "trashPath" for this status and takes it for no other, so the
        // condition must stay the same on both sides.
        if (line.status == JsonEntryStatus::Trashed) {
            out.push_back(',');
            WritePath(out, "trashPath", line.trashPath);
        }
        // The location alone decides whether the entry is a cached file. The two keys go out as a
        // pair, because the reader refuses either one without the other.
        if (!line.cacheLocation.empty()) {
            json_write::Quoted(out, "kind", kCachedKind);
            out.push_back(',');
            WritePath(out, "location", line.cacheLocation);
        }
        out.push_back('}');
    });
}

bool AppendJsonEndLine(std::string& out, const JsonEndLine& line) {
    return AppendJsonLine(out, [&] {
        out.append("{\"type\":\"end\"");
        json_write::Quoted(out, "result", kResults[static_cast<int>(line.result)]);
        // The reader takes these six numbers through Count, so a negative one would make a line
        // that ParseEndLine refuses.
        json_write::Number(out, "processedFiles", line.processedFiles);
        json_write::Number(out, "kBytesProcessed", line.kBytesProcessed);
        json_write::Number(out, "cleanedFiles", line.cleanedFiles);
        json_write::Number(out, "kBytesFreed", line.kBytesFreed);
        json_write::Number(out, "errorsFound", line.errorsFound);
        json_write::Number(out, "elapsedSeconds", line.elapsedSeconds);
        // The array is written even when there are no notes, as [], since the reader treats a
        // missing "notes" as an error.
        json_write::Key(out, "notes");
        out.push_back('[');
        for (std::size_t i = 0; i < line.notes.size(); ++i) {
            if (i > 0) out.push_back(',');
            json_write::String(out, line.notes[i]);
        }
        out.append("]}");
    });
}

bool AppendJsonProgressLine(std::string& out, const JsonProgressLine& line) {
    return AppendJsonLine(out, [&] {
        out.append("{\"type\":\"progress\"");
        // The percentage is written as it comes, without a cap at 100; ParseProgressLine accepts
        // values above that too.
        json_write::Number(out, "percent", line.percent);
        out.push_back(',');
        WritePath(out, "folder", line.folder);
        out.push_back('}');
    });
}

// ---- Reading ----

std::string_view JsonLineType(const JsonObject& object) {
    // The result is a view into the object's own text and must not outlive it. The first "type"
    // member decides, and one that is no string counts as none.
    for (const JsonMember& member : object) {
        if (member.key == "type") {
            return member.value.type == JsonValue::Type::String ? member.value.text
                                                                : std::string_view();
        }
    }
    return {};
}

// The version is read early because it decides which optional keys are asked for. A key of another
// version, such as "invokingUser" in version 2, is then never asked for and fails the line in
// NothingElse. The order of the keys in the line itself does not matter.
JsonResult<JsonRunLine> ParseRunLine(const JsonObject& object) {
    return ReadTyped<JsonRunLine>(object, "run", [](Fields& fields, JsonRunLine& line) {
        std::int64_t version = 0, level = 0;
        std::size_t report = 0;
        if (!fields.Is("format", kJsonReportFormat)) return false;
        if (!fields.Int64("version", version, kJsonReportVersion, kJsonPrivilegedReportVersion)) {
            return false;
        }
        // Version 2 always moved to the trash; version 3 says so only when it did.
        if (version == kJsonTrashReportVersion ||
            (version == kJsonPrivilegedReportVersion && fields.Find("toTrash") != nullptr)) {
            // Version 2 comes here even without the key, and Bool then reports it as missing.
            // Version 3 comes here only if the key is present, so its absence leaves `toTrash`
            // false.
            if (!fields.Bool("toTrash", line.toTrash)) return false;
            if (!line.toTrash)
                return fields.Fail(
                    version == kJsonTrashReportVersion
                        ? SWEEPKIN_TEXT("JsonReport", "\"toTrash\" is false in a version 2 report")
                        : SWEEPKIN_TEXT("JsonReport",
                                        "\"toTrash\" is false in a version 3 report"));
        }
        if (version == kJsonPrivilegedReportVersion) {
            std::int64_t user = 0;
            // A uid of the system: 32 bits, less the one that means "none".
            if (!fields.Int64("invokingUser", user, 0, 0xFFFFFFFELL)) return false;
            line.invokingUser = user;
        }
        if (!fields.Text("program", line.program) || !fields.Path("drive", line.drive) ||
            !fields.Path("mountPoint", line.mountPoint) || !fields.Int64("level", level, 0, 3)) {
            return false;
        }
        // The range 0 to 3 was checked just above, so narrowing to int loses nothing.
        line.level = static_cast<int>(level);
        // A listing moves nothing: no writer gives a run to the trash at level 0, and a
        // reader must not take one for a listing.
        if (line.toTrash && line.level == 0)
            return fields.Fail(SWEEPKIN_TEXT("JsonReport",
                                             "a run to the trash at level 0 is no run this "
                                             "program writes"));
        // The key is required, but an empty array is accepted and leaves all three flags false.
        const std::vector<std::string>* kinds = fields.Strings("kinds");
        if (kinds == nullptr) return false;
        bool* const chosen[] = {&line.temporary, &line.unneeded, &line.installation};
        for (const std::string& kind : *kinds) {
            const auto at = std::find(std::begin(kKinds), std::end(kKinds), kind);
            if (at == std::end(kKinds))
                return fields.Fail(SWEEPKIN_TEXT("JsonReport", "\"kinds\" holds an unknown kind"));
            // The flag doubles as the record of kinds already seen, which works because a new
            // JsonRunLine starts with all three false. For ["temporary","temporary"] the first
            // round sets it and the second finds it set and fails.
            bool& flag = *chosen[at - std::begin(kKinds)];
            if (flag)
                return fields.Fail(SWEEPKIN_TEXT("JsonReport", "\"kinds\" holds a kind twice"));
            flag = true;
        }
        if (!fields.Bool("defaultLocations", line.defaultLocations) ||
            !fields.OneOf("report", kReportModes, report) ||
            !fields.Text("started", line.started)) {
            return false;
        }
        // OneOf has succeeded, so `report` is a valid index into kReportModes and the cast gives
        // the mode that was written.
        line.report = static_cast<ReportMode>(report);
        return true;
    });
}

JsonResult<JsonEntryLine> ParseEntryLine(const JsonObject& object) {
    return ReadTyped<JsonEntryLine>(object, "entry", [](Fields& fields, JsonEntryLine& line) {
        std::size_t status = 0;
        if (!fields.Path("path", line.path)) return false;
        if (line.path.empty()) return fields.Fail(SWEEPKIN_TEXT("JsonReport", "\"path\" is empty"));
        if (!fields.OneOf("status", kStatuses, status)) return false;
        line.status = static_cast<JsonEntryStatus>(status);
        // A size may not be negative, but "modified" takes the full signed range, since a file's
        // time may lie before 1970.
        if (!fields.Count("size", line.size) || !fields.Uint64("device", line.device) ||
            !fields.Uint64("inode", line.inode) ||
            !fields.Int64("modified", line.modified, std::numeric_limits<std::int64_t>::min(),
                          std::numeric_limits<std::int64_t>::max())) {
            return false;
        }
        // For other statuses "trashPath" is never asked for, so its presence fails the line in
        // NothingElse.
        if (line.status == JsonEntryStatus::Trashed) {
            if (!fields.Path("trashPath", line.trashPath)) return false;
            if (line.trashPath.empty())
                return fields.Fail(SWEEPKIN_TEXT("JsonReport", "\"trashPath\" is empty"));
        }
        // Find only probes here, as most entries have no "kind". Once it is present, it must be
        // "cached" and a non-empty "location" must come with it.
        if (fields.Find("kind") != nullptr) {
            if (!fields.Is("kind", kCachedKind) || !fields.Path("location", line.cacheLocation))
                return false;
            if (line.cacheLocation.empty())
                return fields.Fail(SWEEPKIN_TEXT("JsonReport", "\"location\" is empty"));
        }
        // Failed and skipped entries must have the key, though its text may be empty. A listed
        // entry may have it or not, just as the writer leaves out an empty cause there.
        if (CarriesCause(line.status) ||
            (line.status == JsonEntryStatus::Listed && fields.Find("cause") != nullptr))
            return fields.Text("cause", line.cause);
        // NothingElse would refuse the key as well; asking here gives a message that names the
        // actual mistake.
        if (fields.Find("cause") != nullptr) {
            return fields.Fail(SWEEPKIN_TEXT(
                "JsonReport", "\"cause\" belongs to listed, failed and skipped entries only"));
        }
        return true;
    });
}

JsonResult<JsonEndLine> ParseEndLine(const JsonObject& object) {
    return ReadTyped<JsonEndLine>(object, "end", [](Fields& fields, JsonEndLine& line) {
        std::size_t result = 0;
        if (!fields.OneOf("result", kResults, result)) return false;
        line.result = static_cast<JsonRunResult>(result);
        if (!fields.Count("processedFiles", line.processedFiles) ||
            !fields.Count("kBytesProcessed", line.kBytesProcessed) ||
            !fields.Count("cleanedFiles", line.cleanedFiles) ||
            !fields.Count("kBytesFreed", line.kBytesFreed) ||
            !fields.Count("errorsFound", line.errorsFound) ||
            !fields.Count("elapsedSeconds", line.elapsedSeconds)) {
            return false;
        }
        const std::vector<std::string>* notes = fields.Strings("notes");
        if (notes == nullptr) return false;
        // Copied, because the strings belong to the object, which is const here and may be gone
        // before the result is used.
        line.notes = *notes;
        return true;
    });
}

JsonResult<JsonProgressLine> ParseProgressLine(const JsonObject& object) {
    return ReadTyped<JsonProgressLine>(
        object, "progress", [](Fields& fields, JsonProgressLine& line) {
            std::int64_t percent = 0;
            // The upper bound is that of int, so the cast below keeps the value. The folder may be
            // empty, unlike an entry's path.
            if (!fields.Int64("percent", percent, 0, std::numeric_limits<int>::max()) ||
                !fields.Path("folder", line.folder))
                return false;
            line.percent = static_cast<int>(percent);
            return true;
        });
}

JsonResult<JsonRunLine> ParseRunLine(std::string_view line) {
    return ParseThenRead<JsonRunLine>(line, &ParseRunLine);
}

JsonResult<JsonEntryLine> ParseEntryLine(std::string_view line) {
    return ParseThenRead<JsonEntryLine>(line, &ParseEntryLine);
}

JsonResult<JsonEndLine> ParseEndLine(std::string_view line) {
    return ParseThenRead<JsonEndLine>(line, &ParseEndLine);
}

// The caller's string is reused as the buffer. fgets reads at most 4095 bytes a round, so a longer
// line is put together from several pieces until one ends in a line feed or the input ends.
ReportLineRead ReadReportLine(std::FILE* in, std::string& line) {
    line.clear();
    char piece[4096];
    while (std::fgets(piece, sizeof piece, in) != nullptr) {
        line.append(piece);
        // Checked after every piece, so the string exceeds the limit by less than one piece. The
        // rest of the line is left unread: after TooLong the next call would start in the middle
        // of it.
        if (line.size() > kMaxJsonLineLength + 2) return ReportLineRead::TooLong;
        if (line.back() == '\n') break;
    }
    // A blank line still holds its line feed at this point, so an empty string means that nothing
    // was read. A last line without a line feed is returned as a Line like the others.
    if (line.empty()) return std::ferror(in) ? ReportLineRead::Failed : ReportLineRead::End;
    if (line.back() == '\n') line.pop_back();
    return ReportLineRead::Line;
}

}  // namespace sweepkin
