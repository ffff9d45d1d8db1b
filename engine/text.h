// Text as the program shows it: names are bytes, usually UTF-8, and may hold
// anything a user could plant. These helpers escape what would break a line or
// steer a terminal, cut on character boundaries, and compare the way names are
// matched (only a to z change case).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sweepkin {

// Appends `text` with control characters, backslashes and bytes that are no UTF-8
// escaped ("\n", "\x1B"), and the characters that reorder or break a line on
// screen (bidirectional controls such as U+202E, the line and paragraph separators)
// as "\u202E", so that it shows as printable text on one line, in its own order.
void AppendEscaped(std::string& out, std::string_view text);
// The same, as a string of its own.
std::string Escaped(std::string_view text);

// Shortens `text` from byte `from` on to at most `width` characters, keeping its end
// ("..." and the last characters) and never splitting a UTF-8 sequence; where even
// that does not fit, that part goes. Returns the characters left from `from` on.
std::size_t KeepTail(std::string& text, std::size_t from, std::size_t width);

// Whether `text` is well-formed UTF-8 throughout (no overlong forms, no surrogates).
bool IsValidUtf8(std::string_view text);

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
