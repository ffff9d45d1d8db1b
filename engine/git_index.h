// The paths a git repository's index names: the files version control tracks, read
// with libgit2, the library made for git's formats. Where the program is built
// without it (Windows), every index is "not supported" and the caller keeps the
// whole working tree.
#pragma once

#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace sweepkin {

// The largest index read; a bigger one cannot be judged and keeps its tree whole.
inline constexpr std::size_t kMaxGitIndexBytes = std::size_t{256} << 20;

// Appends the paths the index `content` names ('/'-separated, relative to the
// working tree, submodules' folders among them). Fails for an index libgit2 cannot
// read (an unknown version, a split index, damage).
std::error_code ReadGitIndex(std::string_view content, std::vector<std::string>& paths);

}  // namespace sweepkin
