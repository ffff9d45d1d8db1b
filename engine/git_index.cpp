#include "engine/git_index.h"

#include <git2.h>
#include <sys/mman.h>
#include <unistd.h>

#include <string>

#include "engine/unique_fd.h"

namespace sweepkin {
namespace {

std::error_code LastErrno() {
    return {errno, std::generic_category()};
}

// libgit2 reads an index from a path: it gets a copy in memory the run made itself,
// so nothing a user planted where the index lies (a FIFO, a link swapped in) is
// opened by it.
std::error_code CopyIntoMemory(std::string_view content, UniqueFd& copy) {
    copy.Reset(::memfd_create("sweepkin-git-index", MFD_CLOEXEC));
    if (!copy.IsOpen()) return LastErrno();
    for (std::size_t done = 0; done < content.size();) {
        const ssize_t wrote = ::write(copy.Get(), content.data() + done, content.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote < 0) return LastErrno();
        done += static_cast<std::size_t>(wrote);
    }
    return {};
}

// Set up once for the process: libgit2's setting up loads the system's certificates,
// some milliseconds, which a run over many repositories must not pay for each.
struct Library {
    Library() { git_libgit2_init(); }
    ~Library() { git_libgit2_shutdown(); }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
};

}  // namespace

std::error_code ReadGitIndex(std::string_view content, std::vector<std::string>& paths) {
    UniqueFd copy;
    if (const std::error_code error = CopyIntoMemory(content, copy)) return error;
    static Library library;
    git_index* index = nullptr;
    const std::string path = "/proc/self/fd/" + std::to_string(copy.Get());
    // Opening reads the index whole.
    if (git_index_open(&index, path.c_str()) != 0 || index == nullptr) {
        git_index_free(index);
        return std::make_error_code(std::errc::illegal_byte_sequence);
    }
    const std::size_t count = git_index_entrycount(index);
    paths.reserve(paths.size() + count);
    for (std::size_t i = 0; i < count; ++i)
        if (const git_index_entry* entry = git_index_get_byindex(index, i))
            paths.push_back(entry->path);
    git_index_free(index);
    return {};
}

}  // namespace sweepkin
