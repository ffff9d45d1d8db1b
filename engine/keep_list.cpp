#include "engine/keep_list.h"

#include "engine/translate.h"

namespace sweepkin {

bool MatchesKeepPattern(std::string_view pattern, std::string_view path) {
    // Iterative glob with one back-track point per kind of star: the latest "*"
    // (within a name) and the latest "**" (across names).
    std::size_t p = 0, s = 0;
    std::size_t starP = std::string_view::npos, starS = 0;
    std::size_t deepP = std::string_view::npos, deepS = 0;
    while (s < path.size()) {
        if (p + 1 < pattern.size() && pattern[p] == '*' && pattern[p + 1] == '*') {
            // "/**/" also stands for no folder at all: "/a/**/b" matches "/a/b".
            if (p > 0 && pattern[p - 1] == '/' && p + 2 < pattern.size() && pattern[p + 2] == '/' &&
                MatchesKeepPattern(pattern.substr(p + 3), path.substr(s)))
                return true;
            p += 2;
            while (p < pattern.size() && pattern[p] == '*') ++p;
            deepP = p;
            deepS = s;
            starP = std::string_view::npos;
            continue;
        }
        if (p < pattern.size() && pattern[p] == '*') {
            starP = ++p;
            starS = s;
            continue;
        }
        if (p < pattern.size() &&
            (pattern[p] == path[s] || (pattern[p] == '?' && path[s] != '/'))) {
            ++p;
            ++s;
            continue;
        }
        if (starP != std::string_view::npos && path[starS] != '/') {
            p = starP;
            s = ++starS;
            continue;
        }
        if (deepP != std::string_view::npos) {
            p = deepP;
            s = ++deepS;
            starP = std::string_view::npos;
            continue;
        }
        return false;
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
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

bool KeepList::Matches(std::string_view directory, std::string_view name) const {
    bool built = false;
    for (const Pattern& pattern : patterns_) {
        if (pattern.plainLastName && pattern.lastName != name) continue;
        if (!built) {
            path_.assign(directory).append(name);
            built = true;
        }
        if (MatchesKeepPattern(pattern.text, path_)) return true;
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
