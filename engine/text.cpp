#include "engine/text.h"

#include <ctime>

#include "engine/file_system.h"

namespace sweepkin {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// Length of the well-formed UTF-8 sequence at the start of `s`, 0 when it is not one.
std::size_t Utf8Length(std::string_view s) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(0);
    std::size_t length;
    unsigned char low = 0x80, high = 0xBF;
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (s.size() < length) return 0;
    if (byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    return length;
}

void AppendHexEscape(std::string& out, unsigned char c) {
    out.append("\\x");
    out.push_back(kHex[c >> 4]);
    out.push_back(kHex[c & 0xF]);
}

// The bidirectional controls (U+061C, U+200E, U+200F, U+202A to U+202E, U+2066 to
// U+2069) and the line and paragraph separators (U+2028, U+2029).
bool ReordersOrBreaksLine(std::string_view sequence) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(sequence[i]); };
    if (sequence.size() == 2) return byte(0) == 0xD8 && byte(1) == 0x9C;
    if (sequence.size() != 3 || byte(0) != 0xE2) return false;
    if (byte(1) == 0x80)
        return byte(2) == 0x8E || byte(2) == 0x8F || (byte(2) >= 0xA8 && byte(2) <= 0xAE);
    return byte(1) == 0x81 && byte(2) >= 0xA6 && byte(2) <= 0xA9;
}

void AppendCodePointEscape(std::string& out, std::string_view sequence) {
    char32_t code = sequence.size() == 2 ? static_cast<unsigned char>(sequence[0]) & 0x1F
                                         : static_cast<unsigned char>(sequence[0]) & 0x0F;
    for (std::size_t i = 1; i < sequence.size(); ++i)
        code = (code << 6) | (static_cast<unsigned char>(sequence[i]) & 0x3F);
    out.append("\\u");
    for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kHex[(code >> shift) & 0xF]);
}

bool IsLeadByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
    while (!text.empty()) {
        const std::size_t length = Utf8Length(text);
        if (length == 0) return false;
        text.remove_prefix(length);
    }
    return true;
}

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
        std::size_t length = Utf8Length(s);
        if (length == 0) {
            AppendHexEscape(out, c);
            length = 1;
        } else if (c == '\\' && kPathSeparator != '\\') {
            // Where it separates folders it is shown as it is: no name can hold one.
            out.append("\\\\");
        } else if (c == '\n') {
            out.append("\\n");
        } else if (c == '\t') {
            out.append("\\t");
        } else if (c == '\r') {
            out.append("\\r");
        } else if (c < 0x20 || c == 0x7F) {
            AppendHexEscape(out, c);
        } else if (c == 0xC2 && static_cast<unsigned char>(s[1]) < 0xA0) {
            // C1 controls: a terminal takes U+009B for the start of a command.
            AppendHexEscape(out, c);
            AppendHexEscape(out, static_cast<unsigned char>(s[1]));
        } else if (ReordersOrBreaksLine(s.substr(0, length))) {
            AppendCodePointEscape(out, s.substr(0, length));
        } else {
            out.append(s.substr(0, length));
        }
        s.remove_prefix(length);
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
    for (std::size_t kept = 0; kept < width - 3;) kept += IsLeadByte(text[--cut]);
    text.replace(from, cut - from, "...");
    return width;
}

}  // namespace sweepkin
