// floor-walk: the least work a walk of a tree can do, as the benchmark's floor.
//
// Each directory is listed with raw getdents64 into one large buffer and every
// entry gets one fstatat(AT_SYMLINK_NOFOLLOW) relative to its directory; a
// subdirectory is opened relative to its parent with O_NOFOLLOW and entered only
// when it lies on the root's file system. Nothing is matched or printed per
// entry: what is left is what the kernel charges for a listing walk.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace sweepkin::bench {
namespace {

class FloorWalk {
  public:
    explicit FloorWalk(dev_t device) : device_(device), buffer_(1 << 20) {}

    // Lists the directory behind fd (which it closes), then walks the
    // subdirectories it found. Their names wait in one shared arena, so no
    // entry allocates.
    void walk(int fd) {
        const std::size_t first = pending_.size();
        for (;;) {
            const long got = syscall(SYS_getdents64, fd, buffer_.data(), buffer_.size());
            if (got <= 0) break;  // end, or a directory that cannot be listed
            for (long at = 0; at < got;) {
                // glibc's dirent64 has the kernel's record layout.
                const auto* entry = reinterpret_cast<const dirent64*>(buffer_.data() + at);
                at += entry->d_reclen;
                const char* name = entry->d_name;
                if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
                    continue;
                ++entries_;
                struct stat st {};
                if (fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
                if (S_ISDIR(st.st_mode) && st.st_dev == device_) {
                    pending_.push_back(arena_.size());
                    arena_.append(name, std::strlen(name) + 1);
                }
            }
        }
        const std::size_t last = pending_.size();
        for (std::size_t i = first; i < last; ++i) {
            const int child = openat(fd, arena_.c_str() + pending_[i],
                                     O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child >= 0) walk(child);
        }
        close(fd);
        if (first < last) arena_.resize(pending_[first]);
        pending_.resize(first);
    }

    std::uint64_t entries() const { return entries_; }

  private:
    dev_t device_;
    std::vector<char> buffer_;
    std::string arena_;
    std::vector<std::size_t> pending_;
    std::uint64_t entries_ = 0;
};

}  // namespace
}  // namespace sweepkin::bench

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: floor-walk DIR\n");
        return 2;
    }
    const int fd = open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || fstat(fd, &st) != 0) {
        std::fprintf(stderr, "floor-walk: cannot open %s: %s\n", argv[1], std::strerror(errno));
        return 1;
    }
    sweepkin::bench::FloorWalk walk(st.st_dev);
    walk.walk(fd);
    std::printf("%llu\n", static_cast<unsigned long long>(walk.entries()));
    return 0;
}
