// UTF-8 in one place: decoding a sequence, encoding a code point, and the set of
// characters that act on a terminal or an editor rather than show. The report log
// (text.h) and the JSON report (json.h) both escape by that one set, each in its own
// notation, so that a planted name shows the same way in either; the Windows side
// (win32_text.h) converts names with the same decoder and encoder.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sweepkin {

// One character read from the front of some bytes: its code point and the bytes it
// took. `length` is 0 where no well-formed sequence starts there.
struct Utf8Char {
    char32_t code = 0;
    std::size_t length = 0;
};

namespace utf8_detail {

// Inline: the writers decode every character of every name they show.
inline Utf8Char Decode(std::string_view bytes, bool takeSurrogates) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return {lead, 1};
    std::size_t length;
    char32_t code;
    unsigned char low = 0x80, high = 0xBF;  // the second byte's range: no overlong forms
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED && !takeSurrogates) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        return {};
    }
    if (bytes.size() < length || byte(1) < low || byte(1) > high) return {};
    code = (code << 6) | (byte(1) & 0x3F);
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) return {};
        code = (code << 6) | (byte(i) & 0x3F);
    }
    return {code, length};
}

}  // namespace utf8_detail

// The well-formed UTF-8 sequence at the start of `bytes`, which is not empty: the
// shortest form, no surrogate, nothing above U+10FFFF.
inline Utf8Char DecodeUtf8(std::string_view bytes) {
    return utf8_detail::Decode(bytes, false);
}

// The same, but taking an encoded surrogate (U+D800 to U+DFFF) as well: WTF-8, the
// form a Windows name with a lone half of a UTF-16 pair has here.
inline Utf8Char DecodeWtf8(std::string_view bytes) {
    return utf8_detail::Decode(bytes, true);
}

// Whether `text` is well-formed UTF-8 throughout.
bool IsValidUtf8(std::string_view text);

// Appends `code` (at most U+10FFFF) as UTF-8; a surrogate as WTF-8 writes it.
void AppendUtf8(std::string& out, char32_t code);

// The characters a terminal or an editor acts on rather than shows: the C0 controls,
// DEL, the C1 controls (a terminal takes U+009B for the start of a command), the
// bidirectional controls (U+061C, U+200E, U+200F, U+202A to U+202E, U+2066 to
// U+2069) and the line and paragraph separators (U+2028, U+2029). Shown as they are,
// they would break a line, recolour a terminal or show a name in another order.
constexpr bool ActsOnScreen(char32_t code) {
    return code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0x061C || code == 0x200E ||
           code == 0x200F || (code >= 0x2028 && code <= 0x202E) ||
           (code >= 0x2066 && code <= 0x2069);
}

}  // namespace sweepkin
