// The one UTF-8 module: its decoder at the edges of what is well-formed, its encoder
// over every code point, and the set of characters that act on a screen, pinned
// here whole and tied to both of its users, the log's escaping and the JSON writer.
#include "engine/utf8.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/json.h"
#include "engine/text.h"

namespace sweepkin {
namespace {

// Every code point the set holds, as written down once more by hand.
bool InEscapeSet(char32_t code) {
    struct Range {
        char32_t first, last;
    };
    const Range ranges[] = {
        {0x0000, 0x001F},  // C0 controls
        {0x007F, 0x009F},  // DEL and the C1 controls
        {0x061C, 0x061C},  // Arabic letter mark
        {0x200E, 0x200F},  // left-to-right and right-to-left marks
        {0x2028, 0x202E},  // line and paragraph separators, embeddings and overrides
        {0x2066, 0x2069},  // isolates
    };
    for (const Range& range : ranges)
        if (code >= range.first && code <= range.last) return true;
    return false;
}

std::string Encoded(char32_t code) {
    std::string bytes;
    AppendUtf8(bytes, code);
    return bytes;
}

std::string Named(char32_t code) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code));
    return name;
}

bool IsSurrogate(char32_t code) {
    return code >= 0xD800 && code <= 0xDFFF;
}

// Over every code point, so that a character added to or dropped from the set, or
// escaped by one writer and not the other, shows here with its number.
TEST(Utf8, EscapeSetIsExactlyTheseCodePointsAndBothWritersFollowIt) {
    for (char32_t code = 0; code <= 0x10FFFF; ++code) {
        ASSERT_EQ(ActsOnScreen(code), InEscapeSet(code)) << Named(code);
        if (IsSurrogate(code)) continue;
        const std::string character = Encoded(code);

        std::string logged;
        AppendEscaped(logged, character);
        const bool logShowsItself = logged == character;
        if (code != '\\') {
            ASSERT_EQ(logShowsItself, !InEscapeSet(code)) << Named(code);
        }

        std::string json;
        ASSERT_TRUE(AppendJsonString(json, character));
        const bool jsonShowsItself = json == '"' + character + '"';
        if (code != '\\' && code != '"') {
            ASSERT_EQ(jsonShowsItself, !InEscapeSet(code)) << Named(code);
        }
    }
}

// The well-formed sequences at the edges of each length, and their nearest
// neighbours that are not: overlong forms, surrogates, beyond U+10FFFF, cut short,
// a bad continuation. WTF-8 takes the encoded surrogates and nothing else more.
TEST(Utf8, DecoderTakesExactlyTheWellFormedSequences) {
    struct Case {
        std::string bytes;
        char32_t utf8;  // 0 with length 0: none
        std::size_t utf8Length;
        char32_t wtf8;
        std::size_t wtf8Length;
    };
    const Case cases[] = {
        {std::string(1, '\0'), 0, 1, 0, 1},
        {"\x7F", 0x7F, 1, 0x7F, 1},
        {"\x80", 0, 0, 0, 0},
        {"\xC0\x80", 0, 0, 0, 0},
        {"\xC1\xBF", 0, 0, 0, 0},
        {"\xC2\x80", 0x80, 2, 0x80, 2},
        {"\xDF\xBF", 0x7FF, 2, 0x7FF, 2},
        {"\xE0\x9F\xBF", 0, 0, 0, 0},
        {"\xE0\xA0\x80", 0x800, 3, 0x800, 3},
        {"\xED\x9F\xBF", 0xD7FF, 3, 0xD7FF, 3},
        {"\xED\xA0\x80", 0, 0, 0xD800, 3},
        {"\xED\xBF\xBF", 0, 0, 0xDFFF, 3},
        {"\xEE\x80\x80", 0xE000, 3, 0xE000, 3},
        {"\xEF\xBF\xBF", 0xFFFF, 3, 0xFFFF, 3},
        {"\xF0\x8F\xBF\xBF", 0, 0, 0, 0},
        {"\xF0\x90\x80\x80", 0x10000, 4, 0x10000, 4},
        {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4, 0x10FFFF, 4},
        {"\xF4\x90\x80\x80", 0, 0, 0, 0},
        {"\xF5\x80\x80\x80", 0, 0, 0, 0},
        {"\xF8\x80\x80\x80\x80", 0, 0, 0, 0},
        {"\xFF", 0, 0, 0, 0},
        {"\xE2\x82", 0, 0, 0, 0},
        {"\xE2\x28\xA1", 0, 0, 0, 0},
        {"\xF0\x9F\x98\xC0", 0, 0, 0, 0},
        {"\xE2\x82\xAC\x80", 0x20AC, 3, 0x20AC, 3},  // only the first character counts
    };
    for (const Case& c : cases) {
        const Utf8Char utf8 = DecodeUtf8(c.bytes);
        const Utf8Char wtf8 = DecodeWtf8(c.bytes);
        EXPECT_EQ(utf8.length, c.utf8Length) << Escaped(c.bytes);
        if (utf8.length != 0) {
            EXPECT_EQ(Named(utf8.code), Named(c.utf8)) << Escaped(c.bytes);
        }
        EXPECT_EQ(wtf8.length, c.wtf8Length) << Escaped(c.bytes);
        if (wtf8.length != 0) {
            EXPECT_EQ(Named(wtf8.code), Named(c.wtf8)) << Escaped(c.bytes);
        }
        EXPECT_EQ(IsValidUtf8(c.bytes), utf8.length == c.bytes.size()) << Escaped(c.bytes);
    }
}

// Every code point encodes to the one shortest form that decodes back to it whole;
// a surrogate only as WTF-8, never as valid UTF-8.
TEST(Utf8, EveryCodePointEncodesAndDecodesBack) {
    for (char32_t code = 0; code <= 0x10FFFF; ++code) {
        const std::string bytes = Encoded(code);
        const std::size_t length = code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
        ASSERT_EQ(bytes.size(), length) << Named(code);
        const Utf8Char wtf8 = DecodeWtf8(bytes);
        ASSERT_EQ(wtf8.length, length) << Named(code);
        ASSERT_EQ(static_cast<std::uint32_t>(wtf8.code), static_cast<std::uint32_t>(code));
        const Utf8Char utf8 = DecodeUtf8(bytes);
        ASSERT_EQ(utf8.length, IsSurrogate(code) ? 0 : length) << Named(code);
        ASSERT_EQ(IsValidUtf8(bytes), !IsSurrogate(code)) << Named(code);
    }
}

}  // namespace
}  // namespace sweepkin
