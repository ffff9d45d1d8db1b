// The keep list: patterns of full paths that no run crosses. An entry whose path
// matches is never selected, changed or removed, and a folder whose path matches is
// never entered, so nothing beneath it is even looked at.
//
// A pattern is matched against the whole path, byte for byte (case counts): "*"
// stands for any run of characters within one name (never a "/"), "?" for one such
// character, and "**" for any run of characters across folders, "/" included ("/**/"
// also for no folder at all, so "/a/**/b" matches "/a/b"). So
// "/var/lib/dpkg" keeps that one folder, "**/.git" every folder named .git, and
// "/home/*/keep-*" the entries of that name in every home folder. A "/" at the end
// of a pattern is dropped. A pattern that starts with neither "/" nor "**" can never
// match a full path.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sweepkin {

// Whether `path` matches `pattern` as described above.
bool MatchesKeepPattern(std::string_view pattern, std::string_view path);

// Why `pattern` is no pattern of full paths; empty when it is one.
std::string KeepPatternProblem(std::string_view pattern);

class KeepList {
  public:
    KeepList() = default;
    explicit KeepList(const std::vector<std::string>& patterns);

    bool Empty() const { return patterns_.empty(); }

    // Whether the entry `directory` + `name` matches a pattern. Costs no allocation
    // for patterns whose last name is plain text and differs from `name`, nor once
    // `joined`, where the path is put together, has grown. Each thread that asks
    // passes a `joined` of its own.
    bool Matches(std::string_view directory, std::string_view name, std::string& joined) const;

    // The pattern that `path` or one of the folders above it matches; empty when
    // none does.
    std::string CoveringPattern(std::string_view path) const;

  private:
    struct Pattern {
        std::string text;
        // The pattern's last name when it holds no wildcard: a quick refusal.
        std::string lastName;
        bool plainLastName = false;
    };
    std::vector<Pattern> patterns_;
};

}  // namespace sweepkin
