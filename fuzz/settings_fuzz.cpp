// Feeds arbitrary bytes to the settings reader as a whole file, and to the integer
// conversion, then writes one key and checks what the format promises: the written
// value reads back, no other key reads differently, and a value replaced in place
// changes nothing but its own characters.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "config/ini_format.h"
#include "config/settings.h"

namespace {

struct Key {
    std::string_view section, key;
};

// The program's own keys, spelled as a hand edit might, and one that is nowhere.
constexpr Key kKeys[] = {
    {"About", "Show"},
    {"Drive", "Drive"},
    {"Options", "Temporary"},
    {"OPTIONS", "unneeded"},
    {"Options", "Installation"},
    {"Options", "Default"},
    {" Options ", "Agressivity"},
    {"Options", "Report"},
    {"Lisence", "Show"},
    {"Configuration", "Show"},
    {"configuration", "SERVER"},
    {"Nowhere", "Nothing"},
};
constexpr std::size_t kKeyCount = sizeof kKeys / sizeof kKeys[0];

// No value holds a line feed, so this default tells a missing key.
constexpr std::string_view kMissing = "\n";

void Require(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    using sweepkin::ini::ReadProfileString;

    sweepkin::ParseProfileInteger(text);
    std::string before[kKeyCount];
    for (std::size_t i = 0; i < kKeyCount; ++i) {
        before[i] = ReadProfileString(text, kKeys[i].section, kKeys[i].key, kMissing);
        Require(before[i].size() <= sweepkin::ini::kMaxValueLength);
        sweepkin::ParseProfileInteger(before[i]);
    }

    const std::size_t chosen = size == 0 ? 0 : data[0] % kKeyCount;
    const Key& written = kKeys[chosen];
    const std::optional<std::string> after =
        sweepkin::ini::WriteProfileString(text, written.section, written.key, "-42");
    Require(after.has_value());
    for (std::size_t i = 0; i < kKeyCount; ++i) {
        const std::string now = ReadProfileString(*after, kKeys[i].section, kKeys[i].key, kMissing);
        Require(i == chosen ? now == "-42" : now == before[i]);
    }
    // Only one stretch of bytes differs: the value replaced, or the lines added.
    const std::size_t shorter = std::min(text.size(), after->size());
    std::size_t prefix = 0;
    while (prefix < shorter && text[prefix] == (*after)[prefix]) ++prefix;
    std::size_t suffix = 0;
    while (prefix + suffix < shorter &&
           text[text.size() - 1 - suffix] == (*after)[after->size() - 1 - suffix]) {
        ++suffix;
    }
    if (before[chosen] != kMissing) {
        Require(after->size() - prefix - suffix <= 3);
    } else {
        Require(prefix + suffix == text.size());
    }
    return 0;
}
