// Feeds arbitrary bytes to the settings reader as a whole file, and to the integer
// conversion, then writes one key and checks what the format promises: the written
// value reads back, no other key reads differently, and a value replaced in place
// changes nothing but its own characters.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/choices.h"
#include "config/ini_format.h"
#include "config/settings.h"

namespace {

struct Key {
    std::string section, key;
};

std::string InCase(std::string_view name, bool upper) {
    std::string changed(name);
    for (char& c : changed) {
        const int byte = static_cast<unsigned char>(c);
        c = static_cast<char>(upper ? std::toupper(byte) : std::tolower(byte));
    }
    return changed;
}

// The program's own keys, every other one spelled as a hand edit might, and one that
// is nowhere.
std::vector<Key> MakeKeys() {
    std::vector<Key> keys;
    for (const sweepkin::ChoiceKey& at : sweepkin::ChoiceKeys()) {
        switch (keys.size() % 6) {
            case 1:
                keys.push_back({InCase(at.section, true), InCase(at.key, false)});
                break;
            case 3:
                keys.push_back({" " + std::string(at.section) + " ", std::string(at.key)});
                break;
            case 5:
                keys.push_back({InCase(at.section, false), InCase(at.key, true)});
                break;
            default:
                keys.push_back({std::string(at.section), std::string(at.key)});
                break;
        }
    }
    keys.push_back({"Nowhere", "Nothing"});
    return keys;
}

const std::vector<Key> kKeys = MakeKeys();
const std::size_t kKeyCount = kKeys.size();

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
    std::vector<std::string> before(kKeyCount);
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
