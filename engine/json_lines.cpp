#include "engine/json_lines.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <new>

#include "engine/text.h"
#include "engine/translate.h"

namespace sweepkin {
namespace {

constexpr char kLowerHex[] = "0123456789abcdef";
constexpr char kBase64Alphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// The length a UTF-8 sequence starting with `lead` claims; 0 for a byte no sequence
// starts with.
std::size_t ClaimedLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// Length of the well-formed sequence at the start of `s`, 0 when it is none.
std::size_t SequenceLength(std::string_view s) {
    const std::size_t length = ClaimedLength(static_cast<unsigned char>(s.front()));
    if (length == 0 || s.size() < length || !IsValidUtf8(s.substr(0, length))) return 0;
    return length;
}

char32_t CodePoint(std::string_view sequence) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(sequence[i]); };
    if (sequence.size() == 1) return byte(0);
    char32_t code = byte(0) & (0x7F >> sequence.size());
    for (std::size_t i = 1; i < sequence.size(); ++i) code = (code << 6) | (byte(i) & 0x3F);
    return code;
}

// Characters a terminal or an editor would act on rather than show: DEL, the C1
// controls, the bidirectional controls and the line and paragraph separators.
bool ActsOnScreen(char32_t code) {
    return code == 0x7F || (code >= 0x80 && code <= 0x9F) || code == 0x061C || code == 0x200E ||
           code == 0x200F || (code >= 0x2028 && code <= 0x202E) ||
           (code >= 0x2066 && code <= 0x2069);
}

void AppendUnicodeEscape(std::string& out, char32_t code) {
    out.append("\\u");
    for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kLowerHex[(code >> shift) & 0xF]);
}

void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

// `bytes` with every byte that is no UTF-8 replaced by U+FFFD: what the readable
// form of a path holds once its escapes are decoded.
std::string Readable(std::string_view bytes) {
    std::string text;
    while (!bytes.empty()) {
        const std::size_t length = SequenceLength(bytes);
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

void AppendStringUnchecked(std::string& out, std::string_view text) {
    out.push_back('"');
    while (!text.empty()) {
        const unsigned char c = static_cast<unsigned char>(text.front());
        if (c < 0x80) {
            switch (c) {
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
                    if (c < 0x20 || c == 0x7F) {
                        AppendUnicodeEscape(out, c);
                    } else {
                        out.push_back(static_cast<char>(c));
                    }
            }
            text.remove_prefix(1);
            continue;
        }
        const std::size_t length = SequenceLength(text);
        if (length == 0) {
            out.append(kReplacement);
            text.remove_prefix(1);
            continue;
        }
        const std::string_view sequence = text.substr(0, length);
        const char32_t code = CodePoint(sequence);
        if (ActsOnScreen(code)) {
            AppendUnicodeEscape(out, code);
        } else {
            out.append(sequence);
        }
        text.remove_prefix(length);
    }
    out.push_back('"');
}

template <typename Integer>
void AppendInteger(std::string& out, Integer value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

void AppendKey(std::string& out, std::string_view key) {
    out.append(",\"").append(key).append("\":");
}

void AppendQuoted(std::string& out, std::string_view key, std::string_view text) {
    AppendKey(out, key);
    AppendStringUnchecked(out, text);
}

template <typename Integer>
void AppendNumber(std::string& out, std::string_view key, Integer value) {
    AppendKey(out, key);
    AppendInteger(out, value);
}

void AppendBool(std::string& out, std::string_view key, bool value) {
    AppendKey(out, key);
    out.append(value ? "true" : "false");
}

void AppendBase64Unchecked(std::string& out, std::string_view bytes) {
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

void AppendPathUnchecked(std::string& out, std::string_view key, std::string_view bytes) {
    out.push_back('"');
    out.append(key).append("\":");
    AppendStringUnchecked(out, bytes);
    if (IsValidUtf8(bytes)) return;
    out.append(",\"").append(key).append("Base64\":\"");
    AppendBase64Unchecked(out, bytes);
    out.push_back('"');
}

// Runs `append` on `out`, which it leaves as it was when memory runs out.
template <typename Append>
bool Appended(std::string& out, Append append) {
    const std::size_t start = out.size();
    try {
        append();
        return true;
    } catch (const std::bad_alloc&) {
        out.resize(start);
        return false;
    }
}

// Runs `build` on `out`; keeps what it appended only when the whole line could be
// made.
template <typename Build>
bool AppendLine(std::string& out, Build build) {
    const std::size_t start = out.size();
    try {
        build();
        out.push_back('\n');
        return true;
    } catch (const std::bad_alloc&) {
        out.resize(start);
        return false;
    }
}

constexpr std::string_view kReportModes[] = {"disabled", "create", "view"};
constexpr std::string_view kStatuses[] = {"listed", "removed", "failed", "skipped", "trashed"};
constexpr std::string_view kResults[] = {"finished", "cancelled", "incomplete"};
constexpr std::string_view kKinds[] = {"temporary", "unneeded", "installation"};

bool CarriesCause(JsonEntryStatus status) {
    return status == JsonEntryStatus::Failed || status == JsonEntryStatus::Skipped;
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

// Reads the members of one line's object by key, and tells a key it was never asked
// about.
class Fields {
  public:
    explicit Fields(const JsonObject& object) : object_(object), used_(object.size(), false) {}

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
        if (error.empty()) error.assign(TranslatedText("JsonReport", what));
        return false;
    }
    bool FailKey(std::string_view key, std::string_view what) {
        if (error.empty()) error = FormatText(TranslatedText("JsonReport", what), {key});
        return false;
    }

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
        std::string base64Key(key);
        base64Key.append("Base64");
        if (const JsonValue* encoded = Find(base64Key); encoded != nullptr) {
            if (encoded->type != JsonValue::Type::String) {
                return FailKey(base64Key, SWEEPKIN_TEXT("JsonReport", "\"%1\" is no string"));
            }
            std::optional<std::string> bytes = Base64Decode(encoded->text);
            if (!bytes)
                return FailKey(base64Key, SWEEPKIN_TEXT("JsonReport", "\"%1\" is no valid base64"));
            if (IsValidUtf8(*bytes))
                return FailKey(base64Key,
                               SWEEPKIN_TEXT("JsonReport", "\"%1\" is given for a UTF-8 name"));
            if (Readable(*bytes) != text) {
                return FailKey(
                    base64Key,
                    SWEEPKIN_TEXT("JsonReport", "\"%1\" names other bytes than the readable form"));
            }
            out = std::move(*bytes);
        } else {
            out = std::move(text);
        }
        if (out.find('\0') != std::string::npos)
            return FailKey(key, SWEEPKIN_TEXT("JsonReport", "\"%1\" holds a NUL byte"));
        return true;
    }

    bool NothingElse() {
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

template <typename T, typename Read>
JsonResult<T> ReadTyped(const JsonObject& object, std::string_view type, Read read) {
    JsonResult<T> result;
    try {
        Fields fields(object);
        T line;
        if (fields.Is("type", type) && read(fields, line) && fields.NothingElse()) {
            result.value = std::move(line);
        } else {
            result.error = std::move(fields.error);
        }
    } catch (const std::bad_alloc&) {
        result.value.reset();
        result.error = "out of memory";
    }
    return result;
}

template <typename T>
JsonResult<T> ParseThenRead(std::string_view line, JsonResult<T> (*read)(const JsonObject&)) {
    JsonResult<JsonObject> object = ParseJsonLine(line);
    if (!object.value) return {std::nullopt, std::move(object.error)};
    return read(*object.value);
}

}  // namespace

// ---- Writing ----

bool AppendJsonString(std::string& out, std::string_view text) {
    return Appended(out, [&] { AppendStringUnchecked(out, text); });
}

bool AppendJsonPath(std::string& out, std::string_view key, std::string_view bytes) {
    return Appended(out, [&] { AppendPathUnchecked(out, key, bytes); });
}

bool Base64Encode(std::string& out, std::string_view bytes) {
    return Appended(out, [&] { AppendBase64Unchecked(out, bytes); });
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

bool AppendJsonRunLine(std::string& out, const JsonRunLine& line) {
    return AppendLine(out, [&] {
        out.append("{\"type\":\"run\"");
        AppendQuoted(out, "format", kJsonReportFormat);
        AppendNumber(out, "version", line.toTrash ? kJsonTrashReportVersion : kJsonReportVersion);
        AppendQuoted(out, "program", line.program);
        out.push_back(',');
        AppendPathUnchecked(out, "drive", line.drive);
        out.push_back(',');
        AppendPathUnchecked(out, "mountPoint", line.mountPoint);
        AppendNumber(out, "level", line.level);
        AppendKey(out, "kinds");
        out.push_back('[');
        const bool chosen[] = {line.temporary, line.unneeded, line.installation};
        bool first = true;
        for (std::size_t i = 0; i < std::size(kKinds); ++i) {
            if (!chosen[i]) continue;
            if (!first) out.push_back(',');
            AppendStringUnchecked(out, kKinds[i]);
            first = false;
        }
        out.push_back(']');
        AppendBool(out, "defaultLocations", line.defaultLocations);
        if (line.toTrash) AppendBool(out, "toTrash", true);
        AppendQuoted(out, "report", kReportModes[static_cast<int>(line.report)]);
        AppendQuoted(out, "started", line.started);
        out.push_back('}');
    });
}

bool AppendJsonEntryLine(std::string& out, const JsonEntryLine& line) {
    return AppendLine(out, [&] {
        out.append("{\"type\":\"entry\",");
        AppendPathUnchecked(out, "path", line.path);
        AppendQuoted(out, "status", kStatuses[static_cast<int>(line.status)]);
        AppendNumber(out, "size", line.size);
        AppendNumber(out, "device", line.device);
        AppendNumber(out, "inode", line.inode);
        AppendNumber(out, "modified", line.modified);
        // A listed entry carries a cause only where a removing run would leave it.
        if (CarriesCause(line.status) ||
            (line.status == JsonEntryStatus::Listed && !line.cause.empty()))
            AppendQuoted(out, "cause", line.cause);
        if (line.status == JsonEntryStatus::Trashed) {
            out.push_back(',');
            AppendPathUnchecked(out, "trashPath", line.trashPath);
        }
        out.push_back('}');
    });
}

bool AppendJsonEndLine(std::string& out, const JsonEndLine& line) {
    return AppendLine(out, [&] {
        out.append("{\"type\":\"end\"");
        AppendQuoted(out, "result", kResults[static_cast<int>(line.result)]);
        AppendNumber(out, "processedFiles", line.processedFiles);
        AppendNumber(out, "kBytesProcessed", line.kBytesProcessed);
        AppendNumber(out, "cleanedFiles", line.cleanedFiles);
        AppendNumber(out, "kBytesFreed", line.kBytesFreed);
        AppendNumber(out, "errorsFound", line.errorsFound);
        AppendNumber(out, "elapsedSeconds", line.elapsedSeconds);
        AppendKey(out, "notes");
        out.push_back('[');
        for (std::size_t i = 0; i < line.notes.size(); ++i) {
            if (i > 0) out.push_back(',');
            AppendStringUnchecked(out, line.notes[i]);
        }
        out.append("]}");
    });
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

std::string_view JsonLineType(const JsonObject& object) {
    for (const JsonMember& member : object) {
        if (member.key == "type") {
            return member.value.type == JsonValue::Type::String ? member.value.text
                                                                : std::string_view();
        }
    }
    return {};
}

JsonResult<JsonRunLine> ParseRunLine(const JsonObject& object) {
    return ReadTyped<JsonRunLine>(object, "run", [](Fields& fields, JsonRunLine& line) {
        std::int64_t version = 0, level = 0;
        std::size_t report = 0;
        if (!fields.Is("format", kJsonReportFormat)) return false;
        if (!fields.Int64("version", version, kJsonReportVersion, kJsonTrashReportVersion)) {
            return false;
        }
        if (version == kJsonTrashReportVersion) {
            if (!fields.Bool("toTrash", line.toTrash)) return false;
            if (!line.toTrash)
                return fields.Fail(
                    SWEEPKIN_TEXT("JsonReport", "\"toTrash\" is false in a version 2 report"));
        }
        if (!fields.Text("program", line.program) || !fields.Path("drive", line.drive) ||
            !fields.Path("mountPoint", line.mountPoint) || !fields.Int64("level", level, 0, 3)) {
            return false;
        }
        line.level = static_cast<int>(level);
        // A listing moves nothing: no writer gives a run to the trash at level 0, and a
        // reader must not take one for a listing.
        if (line.toTrash && line.level == 0)
            return fields.Fail(SWEEPKIN_TEXT("JsonReport",
                                             "a run to the trash at level 0 is no run this "
                                             "program writes"));
        const std::vector<std::string>* kinds = fields.Strings("kinds");
        if (kinds == nullptr) return false;
        bool* const chosen[] = {&line.temporary, &line.unneeded, &line.installation};
        for (const std::string& kind : *kinds) {
            const auto at = std::find(std::begin(kKinds), std::end(kKinds), kind);
            if (at == std::end(kKinds))
                return fields.Fail(SWEEPKIN_TEXT("JsonReport", "\"kinds\" holds an unknown kind"));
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
        if (!fields.Count("size", line.size) || !fields.Uint64("device", line.device) ||
            !fields.Uint64("inode", line.inode) ||
            !fields.Int64("modified", line.modified, std::numeric_limits<std::int64_t>::min(),
                          std::numeric_limits<std::int64_t>::max())) {
            return false;
        }
        if (line.status == JsonEntryStatus::Trashed) {
            if (!fields.Path("trashPath", line.trashPath)) return false;
            if (line.trashPath.empty())
                return fields.Fail(SWEEPKIN_TEXT("JsonReport", "\"trashPath\" is empty"));
        }
        if (CarriesCause(line.status) ||
            (line.status == JsonEntryStatus::Listed && fields.Find("cause") != nullptr))
            return fields.Text("cause", line.cause);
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
        line.notes = *notes;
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

}  // namespace sweepkin
