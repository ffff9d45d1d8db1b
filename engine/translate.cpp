/*
 * Looks up interface text in the catalogue of one process-wide language and fills numbered
 * placeholders in patterns. The language is settled on the first lookup from the locale variables,
 * unless SetLanguage has set it before, and is kept with its table behind one mutex. An empty
 * language goes with a null table, and lookups then hand back the text they were given.
 */
#include "engine/translate.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <tuple>

#include "engine/catalogue.h"

namespace sweepkin {
namespace {

const catalogue::Language* FindCatalogue(std::string_view language) {
    if (language.empty()) return nullptr;
    for (std::size_t i = 0; i < catalogue::kLanguageCount; ++i)
        if (catalogue::kLanguages[i].code == language) return &catalogue::kLanguages[i];
    return nullptr;
}

// `language` without a value means not decided yet; an empty string is a decision too, for
// untranslated text, so the environment is not read again.
struct State {
    std::mutex mutex;
    std::optional<std::string> language;
    const catalogue::Language* table = nullptr;
};

State& TheState() {
    static State state;
    return state;
}

const catalogue::Language* CurrentTable() {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    if (!state.language) {
        state.language =
            LanguageFromEnvironment([](const char* name) { return std::getenv(name); });
        state.table = FindCatalogue(*state.language);
    }
    return state.table;
}

// The language part of a locale name: "de" of "de_DE.UTF-8@euro".
std::string_view LanguageOf(std::string_view locale) {
    return locale.substr(0, locale.find_first_of("_.@"));
}

}  // namespace

std::string_view TranslatedText(const char* context, std::string_view text) {
    const catalogue::Language* table = CurrentTable();
    if (table == nullptr) return text;
    const std::string_view key(context);
    const catalogue::Entry* end = table->entries + table->count;
    // The binary search needs the entries sorted by context, then by source. It yields the first
    // entry not below the key, which may be another text, hence the equality check after it.
    const catalogue::Entry* found = std::lower_bound(
        table->entries, end, std::tie(key, text), [](const catalogue::Entry& entry, const auto& k) {
            return std::tie(entry.context, entry.source) < k;
        });
    if (found != end && found->context == key && found->source == text) return found->translation;
    return text;
}

std::string_view Translated(const char* context, const char* text) {
    return TranslatedText(context, text);
}

std::string FormatText(std::string_view pattern, std::initializer_list<std::string_view> args) {
    return FormatText(pattern, std::span<const std::string_view>(args.begin(), args.size()));
}

// With "3" and "7", "%1 of %2%%" gives "3 of 7%", while "%3" stays as written for want of a third
// argument. Only one digit is read, so "%10" is the first argument and a "0". Inserted arguments
// are not scanned for placeholders.
std::string FormatText(std::string_view pattern, std::span<const std::string_view> args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '%' && i + 1 < pattern.size()) {
            const char next = pattern[i + 1];
            if (next == '%') {
                out += '%';
                ++i;
                continue;
            }
            if (next >= '1' && next <= '9' && static_cast<std::size_t>(next - '1') < args.size()) {
                out.append(args[static_cast<std::size_t>(next - '1')]);
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

std::string LanguageFromEnvironment(const std::function<const char*(const char*)>& env) {
    std::string_view locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = env(name);
        if (value != nullptr && *value != '\0') {
            locale = value;
            break;
        }
    }
    // As gettext: the C locale means English, whatever LANGUAGE says.
    const std::string_view language = LanguageOf(locale);
    if (language.empty() || language == "C" || language == "POSIX") return {};
    if (const char* list = env("LANGUAGE"); list != nullptr) {
        std::string_view rest(list);
        while (!rest.empty()) {
            const std::size_t colon = rest.find(':');
            const std::string_view wanted = LanguageOf(rest.substr(0, colon));
            // English ends the search, even with other languages after it: "en:de" gives the empty
            // string, whereas "xx:de" passes over an xx without a catalogue and takes de.
            if (wanted == "en") return {};
            if (FindCatalogue(wanted) != nullptr) return std::string(wanted);
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        }
    }
    return FindCatalogue(language) != nullptr ? std::string(language) : std::string();
}

const std::string& CurrentLanguage() {
    // Called for its effect: it gives `language` the value dereferenced below. It must come before
    // the lock, as it takes the same non-recursive mutex.
    CurrentTable();
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    return *state.language;
}

void SetLanguage(std::string_view language) {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    state.table = FindCatalogue(language);
    // A language without a catalogue is stored as empty, so CurrentLanguage names only one that
    // has a table.
    state.language = state.table != nullptr ? std::string(language) : std::string();
}

bool HasCatalogue(std::string_view language) {
    return FindCatalogue(language) != nullptr;
}

}  // namespace sweepkin
