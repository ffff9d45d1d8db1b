// Strict JSON for one line of a JSON Lines file: a flat object a line, written and
// read without knowing what its keys mean (json_lines.h gives them the report's
// meaning). The reader takes RFC 8259 and nothing looser, with a limit on a line's
// length; the writer escapes beyond what JSON demands, by utf8.h's ActsOnScreen, so
// that a file shows each line as one line, in its order. Nothing here throws but
// JsonReadable and the json_write steps, which run only inside AppendOrNothing and
// AppendJsonLine.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sweepkin {

// The longest line this program's readers take, not counting its line feed. The
// format sets no limit and the writer writes a line of any length (a path of a deep
// tree makes one of megabytes); the limit keeps a hostile file from taking more
// memory than that.
inline constexpr std::size_t kMaxJsonLineLength = 64 << 20;

// ---- Writing ----

// Each of these appends to `out` and returns false, leaving `out` as it was, when
// memory runs out.
//
// AppendJsonString: `text` as a JSON string, quotes included. Bytes that are no UTF-8
// become U+FFFD each. Beyond what JSON demands, DEL, the C1 controls, the
// bidirectional controls (U+202E...) and the line and paragraph separators are
// written as \uXXXX, so that the file shows each entry on one line, in its order.
bool AppendJsonString(std::string& out, std::string_view text);
// Standard base64 with padding.
bool Base64Encode(std::string& out, std::string_view bytes);

// Takes only the canonical form Base64Encode writes: padded, no white space, unused
// bits zero. nullopt for anything else.
std::optional<std::string> Base64Decode(std::string_view text);

// What a string that AppendJsonString wrote from `bytes` reads back as: `bytes` with
// each byte that is no UTF-8 replaced by U+FFFD. May throw std::bad_alloc.
std::string JsonReadable(std::string_view bytes);

// Runs `append` on `out`, which it leaves as it was when memory runs out.
template <typename Append>
bool AppendOrNothing(std::string& out, Append append) {
    const std::size_t start = out.size();
    try {
        append();
        return true;
    } catch (const std::bad_alloc&) {
        out.resize(start);
        return false;
    }
}

// Runs `build`, which writes one object with the json_write steps, and ends the line
// with "\n"; keeps what it appended only when the whole line could be made.
template <typename Build>
bool AppendJsonLine(std::string& out, Build build) {
    return AppendOrNothing(out, [&] {
        build();
        out.push_back('\n');
    });
}

// The steps a line's writer takes inside AppendJsonLine or AppendOrNothing. They
// throw std::bad_alloc when memory runs out; those two catch it. A `key` is plain
// ASCII the program chose, written as it is.
namespace json_write {

// A string, as AppendJsonString writes it.
void String(std::string& out, std::string_view text);
// Standard base64 with padding, no quotes.
void Base64(std::string& out, std::string_view bytes);
// The separator and key of a member after the first: ,"key":
void Key(std::string& out, std::string_view key);
// Whole members after the first.
void Quoted(std::string& out, std::string_view key, std::string_view text);
void Bool(std::string& out, std::string_view key, bool value);

template <typename Integer>
void Number(std::string& out, std::string_view key, Integer value) {
    Key(out, key);
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

}  // namespace json_write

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

}  // namespace sweepkin
