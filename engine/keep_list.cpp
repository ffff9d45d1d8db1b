#include "engine/keep_list.h"

#include <algorithm>

#include "engine/translate.h"

namespace sweepkin {

namespace {

// How far the run of stars at `p` reaches; `p` itself when there is none.
std::size_t StarsEnd(std::string_view pattern, std::size_t p) {
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p;
}

// Adds to `states` the pattern positions reachable from those in it without taking
// a character: past a star or "**" that takes none, and past "**/" where "/**/"
// stands for no folder. These only lead forward, so one sweep finds them all.
void AddEmptySteps(std::string_view pattern, unsigned char* states) {
    for (std::size_t p = 0; p < pattern.size(); ++p) {
        if (!states[p] || pattern[p] != '*') continue;
        const std::size_t end = StarsEnd(pattern, p);
        states[end] = 1;
        if (end - p >= 2 && p > 0 && pattern[p - 1] == '/' && end < pattern.size() &&
            pattern[end] == '/')
            states[end + 1] = 1;
    }
}

bool Match(std::string_view pattern, std::string_view path, unsigned char* states,
           unsigned char* next) {
    // The set of pattern positions the path so far can have reached (a position
    // inside a run of stars stands for the whole run): time pattern x path, however
    // many stars the pattern holds.
    const std::size_t size = pattern.size() + 1;
    std::fill(states, states + size, 0);
    states[0] = 1;
    AddEmptySteps(pattern, states);
    for (const char c : path) {
        std::fill(next, next + size, 0);
        bool any = false;
        for (std::size_t p = 0; p < pattern.size(); ++p) {
            if (!states[p]) continue;
            const char want = pattern[p];
            if (want == '*') {
                // "**" takes any character, "*" any but a "/"; either stays put.
                const bool deep = StarsEnd(pattern, p) - p >= 2;
                if (deep || c != '/') next[p] = any = 1;
                p = StarsEnd(pattern, p) - 1;
            } else if (want == c || (want == '?' && c != '/')) {
                next[p + 1] = any = 1;
            }
        }
        if (!any) return false;
        AddEmptySteps(pattern, next);
        std::swap(states, next);
    }
    return states[pattern.size()] != 0;
}

}  // namespace

bool MatchesKeepPattern(std::string_view pattern, std::string_view path) {
    // A pattern of ordinary length is matched without allocating.
    constexpr std::size_t kOnStack = 512;
    if (pattern.size() < kOnStack) {
        unsigned char states[2][kOnStack];
        return Match(pattern, path, states[0], states[1]);
    }
    std::vector<unsigned char> states(2 * (pattern.size() + 1));
    return Match(pattern, path, states.data(), states.data() + pattern.size() + 1);
}

std::string KeepPatternProblem(std::string_view pattern) {
    if (pattern.empty()) return std::string(Translated("KeepList", "the pattern is empty"));
    if (!pattern.starts_with('/') && !pattern.starts_with("**"))
        return std::string(
            Translated("KeepList", "a pattern matches full paths: start it with / or **"));
    return {};
}

KeepList::KeepList(const std::vector<std::string>& patterns) {
    for (std::string text : patterns) {
        while (text.size() > 1 && text.back() == '/') text.pop_back();
        if (text.empty()) continue;
        Pattern pattern;
        const std::size_t slash = text.rfind('/');
        pattern.lastName = slash == std::string::npos ? text : text.substr(slash + 1);
        pattern.plainLastName =
            slash != std::string::npos && pattern.lastName.find_first_of("*?") == std::string::npos;
        pattern.text = std::move(text);
        patterns_.push_back(std::move(pattern));
    }
}

bool KeepList::Matches(std::string_view directory, std::string_view name,
                       std::string& joined) const {
    bool built = false;
    for (const Pattern& pattern : patterns_) {
        if (pattern.plainLastName && pattern.lastName != name) continue;
        if (!built) {
            joined.assign(directory).append(name);
            built = true;
        }
        if (MatchesKeepPattern(pattern.text, joined)) return true;
    }
    return false;
}

std::string KeepList::CoveringPattern(std::string_view path) const {
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    for (std::string_view at = path; !at.empty();) {
        for (const Pattern& pattern : patterns_)
            if (MatchesKeepPattern(pattern.text, at)) return pattern.text;
        const std::size_t slash = at.rfind('/');
        if (slash == std::string_view::npos || slash == 0) break;
        at = at.substr(0, slash);
    }
    return {};
}

}  // namespace sweepkin
