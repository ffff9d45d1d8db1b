#include "engine/git_index.h"

namespace sweepkin {

std::error_code ReadGitIndex(std::string_view, std::vector<std::string>&) {
    return std::make_error_code(std::errc::operation_not_supported);
}

}  // namespace sweepkin
