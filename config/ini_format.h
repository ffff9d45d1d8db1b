// The initialization-file format as the Windows profile functions read and write it,
// on text held in memory. Settings reads and writes the file through these two
// functions; the fuzzer calls them directly.
//
// The text is split into lines at LF. Blanks (space, tab, CR, VT, FF and the DOS
// end-of-file character ^Z) around a line, around a name and around a value are
// dropped, so CR LF and LF files read alike. A line "[name]" opens a section (up to
// the last ']' on the line); a line "key=value" is a key of the section above it (up
// to the first '='). A line starting with ';' is a comment. Lines before the first
// section, lines without '=' and bad section lines ("[name" without ']') are no key.
// Names match without regard to ASCII case; only the first section of a name is
// looked at, and in it the first key of a name. A UTF-8 byte-order mark at the start
// is skipped. Other bytes, NUL included, are taken as they are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sweepkin::ini {

// GetPrivateProfileString reads into a buffer of 1024 characters.
inline constexpr std::size_t kMaxValueLength = 1023;

// The value of section/key in text, as GetPrivateProfileString returns it: the value,
// or defaultValue less its trailing spaces when the section or the key is missing
// (or key is empty). Either one is cut at a NUL byte, loses one pair of matching
// quotes around it ("x" or 'x' gives x) and is cut to kMaxValueLength characters.
std::string ReadProfileString(std::string_view text, std::string_view section, std::string_view key,
                              std::string_view defaultValue);

// Whether ReadProfileString finds section/key in text: a key line of that name in
// the section, whatever its value, even an empty one.
bool HasProfileKey(std::string_view text, std::string_view section, std::string_view key);

// text with section/key set to value, as WritePrivateProfileString leaves it: only
// the value's characters change when the key exists; a new key goes after the last
// key line of its section, a new section at the end, and new lines end as the text's
// first line does (CR LF or LF). Every other byte stays as it was. nullopt when the
// names or the value cannot be written so that they read back: a line break or NUL in
// any of them, or a key name that is empty, holds '=' or starts with '[' or ';'.
std::optional<std::string> WriteProfileString(std::string_view text, std::string_view section,
                                              std::string_view key, std::string_view value);

}  // namespace sweepkin::ini

namespace sweepkin {

// The integer conversion of a profile value: optional leading blanks, then a signed
// decimal in 32-bit range, or "$", "x", "X", "0x", "0X" and up to 32 bits of
// hexadecimal taken as a bit pattern; nothing may follow. nullopt when it fails.
std::optional<std::int32_t> ParseProfileInteger(std::string_view text);

}  // namespace sweepkin
