// The translations compiled into the program: one table a language, generated at
// build time from translations/sweepkin_<language>.ts by translations/make_catalogue.cpp.
// Only engine/translate.cpp reads it.
#pragma once

#include <cstddef>
#include <string_view>

namespace sweepkin::catalogue {

struct Entry {
    std::string_view context;
    std::string_view source;
    std::string_view translation;
};

// Entries sorted by context, then source, as std::string_view compares them.
struct Language {
    std::string_view code;
    const Entry* entries;
    std::size_t count;
};

extern const Language kLanguages[];
extern const std::size_t kLanguageCount;

}  // namespace sweepkin::catalogue
