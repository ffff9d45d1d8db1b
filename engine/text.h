// Text as the program shows it: names are bytes, usually UTF-8, and may hold
// anything a user could plant. These helpers escape what would break a line or
// steer a terminal (the set utf8.h keeps, shared with the JSON report), cut on
// character boundaries, and compare the way names are matched (only a to z change
// case).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/utf8.h"

namespace sweepkin {

// Appends `text` with backslashes, bytes that are no UTF-8 and what ActsOnScreen
// holds escaped: the controls byte by byte ("\n", "\x1B", "\xC2\x9B"), the
// characters that reorder or break a line on screen (bidirectional controls such as
// U+202E, the line and paragraph separators) as "\u202E", so that it shows as
// printable text on one line, in its own order.
void AppendEscaped(std::string& out, std::string_view text);
// The same, as a string of its own.
std::string Escaped(std::string_view text);

// Calls `take` with each part of `text` that `separator` ends (the last part may
// end without it), without the separator.
template <typename Take>
void ForEachPart(std::string_view text, char separator, Take take) {
    while (!text.empty()) {
        const std::size_t end = text.find(separator);
        take(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
}

// Calls `take` with each line of `text`, without its '\n'.
template <typename Take>
void ForEachLine(std::string_view text, Take take) {
    ForEachPart(text, '\n', take);
}

// Calls `take` with each name of a list FileSystem::ListNames gave, each NUL-ended:
// the view's data() is a C string.
template <typename Take>
void ForEachName(std::string_view names, Take take) {
    ForEachPart(names, '\0', take);
}

// Shortens `text` from byte `from` on to at most `width` characters, keeping its end
// ("..." and the last characters) and never splitting a UTF-8 sequence; where even
// that does not fit, that part goes. Returns the characters left from `from` on.
std::size_t KeepTail(std::string& text, std::size_t from, std::size_t width);

// The moment `seconds` (since 1970) as strftime's `format` writes it, in UTC or in
// local time; empty where the moment cannot be told.
enum class TimeZone { Utc, Local };
std::string FormatMoment(std::int64_t seconds, TimeZone zone, const char* format);

// Whether `text` has the shape `shape`: a "d" there stands for a digit 0 to 9, any
// other character for itself ("dddd-dd-dd" for a date).
bool HasShape(std::string_view text, std::string_view shape);

// Upper-cases a to z only, as names are matched.
char AsciiUpper(char c);

// The value of a hexadecimal digit, -1 for any other character.
int HexDigitValue(char c);

}  // namespace sweepkin
