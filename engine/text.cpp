/*
 * Turns raw bytes into text that stays on one line, and holds the small character tests that go
 * with it. AppendEscaped walks its input one decoded character at a time, copying it or appending
 * an escape built by the two hex helpers, and Escaped wraps it with a string of its own. KeepTail
 * shortens in place, counting characters by their lead bytes instead of decoding them. The
 * functions share no state beyond constants.
 */
#include "engine/text.h"

#include <ctime>

#include "engine/file_system.h"

namespace sweepkin {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// Takes an unsigned char so that the shift gives an index from 0 to 15: 0x9B becomes 9 and B.
void AppendHexEscape(std::string& out, unsigned char c) {
    out.append("\\x");
    out.push_back(kHex[c >> 4]);
    out.push_back(kHex[c & 0xF]);
}

// "\u202E": the notation a reader knows from JSON and C, for a character that is no
// control but would reorder or break the line.
void AppendCodePointEscape(std::string& out, char32_t code) {
    out.append("\\u");
    for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kHex[(code >> shift) & 0xF]);
}

// Continuation bytes have the form 10xxxxxx; any other byte, ASCII included, counts as the start
// of a character.
bool IsLeadByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

}  // namespace

bool HasShape(std::string_view text, std::string_view shape) {
    if (text.size() != shape.size()) return false;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (shape[i] == 'd' ? !digit : text[i] != shape[i]) return false;
    }
    return true;
}

std::string FormatMoment(std::int64_t seconds, TimeZone zone, const char* format) {
    const auto moment = static_cast<std::time_t>(seconds);
    std::tm parts{};
#ifdef _WIN32
    const bool told =
        (zone == TimeZone::Utc ? gmtime_s(&parts, &moment) : localtime_s(&parts, &moment)) == 0;
#else
    const bool told = (zone == TimeZone::Utc ? gmtime_r(&moment, &parts)
                                             : localtime_r(&moment, &parts)) != nullptr;
#endif
    char text[64];
    // strftime returns 0 when the result and its NUL do not fit in 64 bytes, and the buffer must
    // not be read then.
    if (!told || std::strftime(text, sizeof text, format, &parts) == 0) return {};
    return text;
}

char AsciiUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string Escaped(std::string_view text) {
    std::string out;
    AppendEscaped(out, text);
    return out;
}

void AppendEscaped(std::string& out, std::string_view s) {
    while (!s.empty()) {
        const unsigned char c = static_cast<unsigned char>(s.front());
        const Utf8Char character = DecodeUtf8(s);
        if (character.length == 0) {
            AppendHexEscape(out, c);
            // Skipping just one byte lets decoding resume at the next, so a valid character after
            // a bad byte is kept.
            s.remove_prefix(1);
            continue;
        }
        const std::string_view sequence = s.substr(0, character.length);
        if (c == '\\' && kPathSeparator != '\\') {
            // Where it separates folders it is shown as it is: no name can hold one.
            out.append("\\\\");
        } else if (!ActsOnScreen(character.code)) {
            out.append(sequence);
        } else if (c == '\n') {
            out.append("\\n");
        } else if (c == '\t') {
            out.append("\\t");
        } else if (c == '\r') {
            out.append("\\r");
        } else if (character.code <= 0x9F) {
            // The C0 and C1 controls and DEL, as the bytes they are.
            for (const char byte : sequence) AppendHexEscape(out, static_cast<unsigned char>(byte));
        } else {
            AppendCodePointEscape(out, character.code);
        }
        s.remove_prefix(character.length);
    }
}

std::size_t KeepTail(std::string& text, std::size_t from, std::size_t width) {
    std::size_t characters = 0;
    for (std::size_t i = from; i < text.size(); ++i) characters += IsLeadByte(text[i]);
    if (characters <= width) return characters;
    if (width <= 3) {
        text.resize(from);
        return 0;
    }
    std::size_t cut = text.size();
    // More than width lead bytes lie from here on, so the loop ends before passing from, with cut
    // on a lead byte. With width 5, "abcdefgh" keeps "gh" and becomes "...gh".
    for (std::size_t kept = 0; kept < width - 3;) kept += IsLeadByte(text[--cut]);
    text.replace(from, cut - from, "...");
    return width;
}

}  // namespace sweepkin
