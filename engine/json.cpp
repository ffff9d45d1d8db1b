// The generic half of the report's format: a line's JSON, written and parsed. The
// writer's steps append straight to the caller's string and leave the catching of
// std::bad_alloc to AppendOrNothing; the parser walks the line once, byte by byte,
// and translates its complaint only when it fails.
#include "engine/json.h"

#include <algorithm>
#include <limits>

#include "engine/text.h"
#include "engine/translate.h"
#include "engine/utf8.h"

namespace sweepkin {
namespace {

constexpr char kLowerHex[] = "0123456789abcdef";
constexpr char kBase64Alphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

void AppendUnicodeEscape(std::string& out, char32_t code) {
    out.append("\\u");
    for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kLowerHex[(code >> shift) & 0xF]);
}

// What needs no escape: printable ASCII but the quote and the backslash.
bool IsPlain(char c) {
    return c >= 0x20 && c < 0x7F && c != '"' && c != '\\';
}

// ---- Parsing ----

class LineParser {
  public:
    explicit LineParser(std::string_view line) : s_(line) {}

    bool Parse(JsonObject& object) {
        SkipSpace();
        if (!Take('{')) return Fail(SWEEPKIN_TEXT("JsonReport", "the line is no object"));
        SkipSpace();
        if (!Take('}')) {
            do {
                SkipSpace();
                JsonMember& member = object.emplace_back();
                if (At() != '"') return Fail(SWEEPKIN_TEXT("JsonReport", "a key is no string"));
                if (!String(member.key)) return false;
                SkipSpace();
                if (!Take(':')) return Fail(SWEEPKIN_TEXT("JsonReport", "a key has no colon"));
                SkipSpace();
                if (!Value(member.value)) return false;
                SkipSpace();
            } while (Take(','));
            if (!Take('}')) return Fail(SWEEPKIN_TEXT("JsonReport", "the object is not closed"));
        }
        SkipSpace();
        if (pos_ != s_.size())
            return Fail(SWEEPKIN_TEXT("JsonReport", "something follows the object"));
        return NoDuplicateKeys(object);
    }

    std::string error;

  private:
    char At() const { return pos_ < s_.size() ? s_[pos_] : '\0'; }
    bool AtEnd() const { return pos_ >= s_.size(); }
    bool Take(char c) {
        if (AtEnd() || s_[pos_] != c) return false;
        ++pos_;
        return true;
    }
    void SkipSpace() {
        while (!AtEnd() &&
               (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\r' || s_[pos_] == '\n')) {
            ++pos_;
        }
    }
    // `what` is a text marked with SWEEPKIN_TEXT("JsonReport", ...), translated only here,
    // so that a sound line costs no lookup.
    bool Fail(std::string_view what) {
        error = FormatText(Translated("JsonReport", "%1 (at byte %2)"),
                           {TranslatedText("JsonReport", what), std::to_string(pos_)});
        return false;
    }

    bool Value(JsonValue& value) {
        switch (At()) {
            case '"':
                value.type = JsonValue::Type::String;
                return String(value.text);
            case '[':
                value.type = JsonValue::Type::Strings;
                return Strings(value.strings);
            case 't':
                value.type = JsonValue::Type::Boolean;
                value.boolean = true;
                return Word("true");
            case 'f':
                value.type = JsonValue::Type::Boolean;
                return Word("false");
            case 'n':
                return Word("null");
            case '{':
                return Fail(SWEEPKIN_TEXT("JsonReport", "a value is an object"));
            default:
                value.type = JsonValue::Type::Integer;
                return Integer(value);
        }
    }

    bool Word(std::string_view word) {
        if (s_.substr(pos_, word.size()) != word)
            return Fail(SWEEPKIN_TEXT("JsonReport", "unknown word"));
        pos_ += word.size();
        return true;
    }

    bool Integer(JsonValue& value) {
        value.negative = Take('-');
        if (AtEnd() || At() < '0' || At() > '9')
            return Fail(SWEEPKIN_TEXT("JsonReport", "a value is no string or integer"));
        const std::uint64_t limit =
            value.negative ? std::uint64_t{1} << 63 : std::numeric_limits<std::uint64_t>::max();
        if (Take('0')) {
            value.magnitude = 0;
        } else {
            std::uint64_t magnitude = 0;
            while (!AtEnd() && At() >= '0' && At() <= '9') {
                const unsigned digit = static_cast<unsigned>(At() - '0');
                if (magnitude > (limit - digit) / 10)
                    return Fail(SWEEPKIN_TEXT("JsonReport", "an integer is out of range"));
                magnitude = magnitude * 10 + digit;
                ++pos_;
            }
            value.magnitude = magnitude;
        }
        if (At() == '.' || At() == 'e' || At() == 'E')
            return Fail(SWEEPKIN_TEXT("JsonReport", "a number is no integer"));
        if (At() >= '0' && At() <= '9')
            return Fail(SWEEPKIN_TEXT("JsonReport", "an integer has a leading zero"));
        if (value.magnitude == 0) value.negative = false;
        return true;
    }

    bool Strings(std::vector<std::string>& strings) {
        ++pos_;  // '['
        SkipSpace();
        if (Take(']')) return true;
        do {
            SkipSpace();
            if (At() != '"')
                return Fail(
                    SWEEPKIN_TEXT("JsonReport", "an array holds something other than strings"));
            if (!String(strings.emplace_back())) return false;
            SkipSpace();
        } while (Take(','));
        if (!Take(']')) return Fail(SWEEPKIN_TEXT("JsonReport", "an array is not closed"));
        return true;
    }

    // Four hexadecimal digits after "\u".
    bool Hex4(char32_t& code) {
        if (s_.size() - pos_ < 4)
            return Fail(SWEEPKIN_TEXT("JsonReport", "a \\u escape is cut short"));
        code = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = HexDigitValue(s_[pos_]);
            if (digit < 0)
                return Fail(
                    SWEEPKIN_TEXT("JsonReport", "a \\u escape has no four hexadecimal digits"));
            code = (code << 4) | static_cast<char32_t>(digit);
            ++pos_;
        }
        return true;
    }

    bool String(std::string& out) {
        ++pos_;  // '"'
        for (;;) {
            const std::size_t run = pos_;
            while (!AtEnd() && s_[pos_] != '"' && s_[pos_] != '\\' &&
                   static_cast<unsigned char>(s_[pos_]) >= 0x20) {
                ++pos_;
            }
            out.append(s_.substr(run, pos_ - run));
            if (AtEnd()) return Fail(SWEEPKIN_TEXT("JsonReport", "a string is not closed"));
            const char c = s_[pos_];
            if (c == '"') {
                ++pos_;
                return true;
            }
            if (c != '\\')
                return Fail(SWEEPKIN_TEXT("JsonReport", "a string holds a control character"));
            ++pos_;
            const char escaped = At();
            ++pos_;
            switch (escaped) {
                case '"':
                case '\\':
                case '/':
                    out.push_back(escaped);
                    break;
                case 'b':
                    out.push_back('\b');
                    break;
                case 'f':
                    out.push_back('\f');
                    break;
                case 'n':
                    out.push_back('\n');
                    break;
                case 'r':
                    out.push_back('\r');
                    break;
                case 't':
                    out.push_back('\t');
                    break;
                case 'u': {
                    char32_t code = 0;
                    if (!Hex4(code)) return false;
                    if (code >= 0xDC00 && code <= 0xDFFF)
                        return Fail(SWEEPKIN_TEXT("JsonReport", "a lone low surrogate"));
                    if (code >= 0xD800 && code <= 0xDBFF) {
                        char32_t low = 0;
                        if (s_.substr(pos_, 2) != "\\u")
                            return Fail(SWEEPKIN_TEXT("JsonReport", "a lone high surrogate"));
                        pos_ += 2;
                        if (!Hex4(low)) return false;
                        if (low < 0xDC00 || low > 0xDFFF)
                            return Fail(SWEEPKIN_TEXT("JsonReport", "a lone high surrogate"));
                        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    }
                    AppendUtf8(out, code);
                    break;
                }
                default:
                    --pos_;
                    return Fail(SWEEPKIN_TEXT("JsonReport", "an invalid escape"));
            }
        }
    }

    bool NoDuplicateKeys(const JsonObject& object) {
        std::vector<std::string_view> keys;
        keys.reserve(object.size());
        for (const JsonMember& member : object) keys.push_back(member.key);
        std::sort(keys.begin(), keys.end());
        if (std::adjacent_find(keys.begin(), keys.end()) != keys.end()) {
            error = Translated("JsonReport", "a key appears twice");
            return false;
        }
        return true;
    }

    std::string_view s_;
    std::size_t pos_ = 0;
};

}  // namespace

// ---- Writing ----

namespace json_write {

void String(std::string& out, std::string_view text) {
    out.push_back('"');
    while (!text.empty()) {
        std::size_t plain = 0;
        while (plain < text.size() && IsPlain(text[plain])) ++plain;
        out.append(text.substr(0, plain));
        text.remove_prefix(plain);
        if (text.empty()) break;
        const Utf8Char character = DecodeUtf8(text);
        if (character.length == 0) {
            out.append(kReplacement);
            text.remove_prefix(1);
            continue;
        }
        switch (character.code) {
            case '"':
                out.append("\\\"");
                break;
            case '\\':
                out.append("\\\\");
                break;
            case '\b':
                out.append("\\b");
                break;
            case '\f':
                out.append("\\f");
                break;
            case '\n':
                out.append("\\n");
                break;
            case '\r':
                out.append("\\r");
                break;
            case '\t':
                out.append("\\t");
                break;
            default:
                if (ActsOnScreen(character.code)) {
                    AppendUnicodeEscape(out, character.code);
                } else {
                    out.append(text.substr(0, character.length));
                }
        }
        text.remove_prefix(character.length);
    }
    out.push_back('"');
}

void Base64(std::string& out, std::string_view bytes) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t group = (byte(i) << 16) | (byte(i + 1) << 8) | byte(i + 2);
        for (int shift = 18; shift >= 0; shift -= 6)
            out.push_back(kBase64Alphabet[(group >> shift) & 63]);
    }
    const std::size_t left = bytes.size() - i;
    if (left == 0) return;
    std::uint32_t group = byte(i) << 16;
    if (left == 2) group |= byte(i + 1) << 8;
    out.push_back(kBase64Alphabet[(group >> 18) & 63]);
    out.push_back(kBase64Alphabet[(group >> 12) & 63]);
    out.push_back(left == 2 ? kBase64Alphabet[(group >> 6) & 63] : '=');
    out.push_back('=');
}

void Key(std::string& out, std::string_view key) {
    out.append(",\"").append(key).append("\":");
}

void Quoted(std::string& out, std::string_view key, std::string_view text) {
    Key(out, key);
    String(out, text);
}

void Bool(std::string& out, std::string_view key, bool value) {
    Key(out, key);
    out.append(value ? "true" : "false");
}

}  // namespace json_write

bool AppendJsonString(std::string& out, std::string_view text) {
    return AppendOrNothing(out, [&] { json_write::String(out, text); });
}

bool Base64Encode(std::string& out, std::string_view bytes) {
    return AppendOrNothing(out, [&] { json_write::Base64(out, bytes); });
}

std::optional<std::string> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    const auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    try {
        std::string bytes;
        bytes.reserve(text.size() / 4 * 3);
        for (std::size_t i = 0; i < text.size(); i += 4) {
            const bool last = i + 4 == text.size();
            const std::size_t padding =
                last ? (text[i + 3] == '=') + (text[i + 2] == '=' && text[i + 3] == '=') : 0;
            std::uint32_t group = 0;
            for (std::size_t j = 0; j < 4 - padding; ++j) {
                const int digit = value(text[i + j]);
                if (digit < 0) return std::nullopt;
                group = (group << 6) | static_cast<std::uint32_t>(digit);
            }
            group <<= 6 * padding;
            // A canonical encoding leaves the bits no byte uses at zero.
            if (padding == 1 && (group & 0xFF) != 0) return std::nullopt;
            if (padding == 2 && (group & 0xFFFF) != 0) return std::nullopt;
            bytes.push_back(static_cast<char>(group >> 16));
            if (padding < 2) bytes.push_back(static_cast<char>((group >> 8) & 0xFF));
            if (padding < 1) bytes.push_back(static_cast<char>(group & 0xFF));
        }
        return bytes;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

std::string JsonReadable(std::string_view bytes) {
    std::string text;
    while (!bytes.empty()) {
        const std::size_t length = DecodeUtf8(bytes).length;
        if (length == 0) {
            text.append(kReplacement);
            bytes.remove_prefix(1);
        } else {
            text.append(bytes.substr(0, length));
            bytes.remove_prefix(length);
        }
    }
    return text;
}

// ---- Reading ----

std::optional<std::int64_t> JsonValue::AsInt64() const {
    if (type != Type::Integer) return std::nullopt;
    constexpr std::uint64_t kHighest = std::numeric_limits<std::int64_t>::max();
    if (!negative) {
        if (magnitude > kHighest) return std::nullopt;
        return static_cast<std::int64_t>(magnitude);
    }
    if (magnitude > kHighest + 1) return std::nullopt;
    if (magnitude == kHighest + 1) return std::numeric_limits<std::int64_t>::min();
    return -static_cast<std::int64_t>(magnitude);
}

std::optional<std::uint64_t> JsonValue::AsUint64() const {
    if (type != Type::Integer || negative) return std::nullopt;
    return magnitude;
}

JsonResult<JsonObject> ParseJsonLine(std::string_view line) {
    JsonResult<JsonObject> result;
    try {
        if (line.size() > kMaxJsonLineLength) {
            result.error = Translated("JsonReport", "the line is too long");
            return result;
        }
        if (!IsValidUtf8(line)) {
            result.error = Translated("JsonReport", "the line is no UTF-8");
            return result;
        }
        LineParser parser(line);
        JsonObject object;
        if (parser.Parse(object)) {
            result.value = std::move(object);
        } else {
            result.error = std::move(parser.error);
        }
    } catch (const std::bad_alloc&) {
        result.value.reset();
        result.error = "out of memory";
    }
    return result;
}

}  // namespace sweepkin
