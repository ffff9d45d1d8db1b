// UTF-8 and UTF-16 for the Windows calls. A UTF-16 name that is not valid (a lone
// surrogate) converts to WTF-8 and back unchanged, so every name on disk has one
// UTF-8 form that names it again.
#pragma once

#include <string>
#include <string_view>

namespace sweepkin {

std::string Utf8FromWide(std::wstring_view wide);
std::wstring WideFromUtf8(std::string_view utf8);

// `path` made absolute and put in the "\\?\" form that has no length limit; empty
// when it names no file (empty, invalid, a device).
std::wstring LongPath(std::string_view path);

}  // namespace sweepkin
