#include "engine/win32_text.h"

#include <cstdint>

#include "engine/utf8.h"

namespace sweepkin {

std::string Utf8FromWide(std::wstring_view wide) {
    std::string out;
    out.reserve(wide.size());
    for (std::size_t i = 0; i < wide.size(); ++i) {
        std::uint32_t c = static_cast<std::uint16_t>(wide[i]);
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < wide.size()) {
            const std::uint32_t low = static_cast<std::uint16_t>(wide[i + 1]);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        AppendUtf8(out, c);
    }
    return out;
}

std::wstring WideFromUtf8(std::string_view utf8) {
    std::wstring out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        const Utf8Char character = DecodeWtf8(utf8);
        if (character.length == 0) {
            // A byte that is no UTF-8 stands for itself, as Latin-1 would read it; such
            // text names no file we listed. An overlong form is no UTF-8 either, so that
            // no NUL or separator can hide in one.
            out.push_back(static_cast<wchar_t>(static_cast<unsigned char>(utf8.front())));
            utf8.remove_prefix(1);
            continue;
        }
        char32_t c = character.code;
        if (c >= 0x10000) {
            c -= 0x10000;
            out.push_back(static_cast<wchar_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<wchar_t>(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(static_cast<wchar_t>(c));
        }
        utf8.remove_prefix(character.length);
    }
    return out;
}

}  // namespace sweepkin
