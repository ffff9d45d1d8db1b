// The engine's file-system operations on Linux. Directories are opened with openat2
// beneath the root of the walk (no symbolic link, no "..", no mount point on the
// way), falling back to one O_NOFOLLOW open per component where openat2 is missing.
#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/file_system.h"

namespace sweepkin {
namespace {

int Fd(DirHandle dir) {
    return static_cast<int>(dir.value);
}

EntryType TypeOf(mode_t mode) {
    if (S_ISREG(mode)) return EntryType::File;
    if (S_ISDIR(mode)) return EntryType::Directory;
    if (S_ISLNK(mode)) return EntryType::Symlink;
    return EntryType::Special;
}

void FillStat(const struct stat& st, EntryStat& stat) {
    stat.type = TypeOf(st.st_mode);
    // A link's own mode says nothing: it is never read-only.
    stat.readOnly = stat.type != EntryType::Symlink && (st.st_mode & S_IWUSR) == 0;
    stat.mountPoint = false;
    stat.size = st.st_size;
    stat.modified = st.st_mtim.tv_sec;
    stat.device = st.st_dev;
    stat.inode = st.st_ino;
}

std::string EnvironmentFolder(const char* variable, const char* fallbackUnderHome) {
    // Relative values are invalid by the XDG rules and are ignored.
    if (const char* value = std::getenv(variable); value != nullptr && value[0] == '/')
        return value;
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') return {};
    return std::string(home) + fallbackUnderHome;
}

class PosixFileSystem final : public FileSystem {
  public:
    bool OpenRoot(const std::string& path, DirHandle& dir, EntryStat& stat) override {
        const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return false;
        struct stat st;
        if (::fstat(fd, &st) != 0) {
            ::close(fd);
            return false;
        }
        FillStat(st, stat);
        dir.value = fd;
        return true;
    }

    bool OpenBeneath(DirHandle root, const char* relative, DirHandle& dir) override {
        const char* path = relative[0] == '\0' ? "." : relative;
        if (haveOpenat2_.load(std::memory_order_relaxed)) {
            open_how how{};
            how.flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
            how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_XDEV;
            const long fd = ::syscall(SYS_openat2, Fd(root), path, &how, sizeof how);
            if (fd >= 0) {
                dir.value = fd;
                return true;
            }
            if (errno != ENOSYS) return false;
            haveOpenat2_.store(false, std::memory_order_relaxed);
        }
        return OpenByComponents(root, path, dir);
    }

    void Close(DirHandle dir) override {
        if (dir.IsOpen()) ::close(Fd(dir));
    }

    ListStep NextName(DirHandle dir, DirBatch& batch, std::string_view& name) override {
        if (batch.offset >= batch.filled) {
            const long read =
                ::syscall(SYS_getdents64, Fd(dir), batch.buffer.data(), batch.buffer.size());
            if (read <= 0) return read == 0 ? ListStep::End : ListStep::Failed;
            batch.filled = static_cast<std::size_t>(read);
            batch.offset = 0;
        }
        // struct linux_dirent64: inode (8), offset (8), record length (2), type (1), name.
        const char* record = batch.buffer.data() + batch.offset;
        unsigned short length;
        std::memcpy(&length, record + 16, sizeof length);
        batch.offset += length;
        name = record + 19;
        return ListStep::Entry;
    }

    bool Stat(DirHandle dir, const char* name, EntryStat& stat) override {
        struct statx sx;
        if (::statx(Fd(dir), name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT,
                    STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_INO | STATX_MTIME, &sx) != 0)
            return false;
        stat.type = TypeOf(sx.stx_mode);
        stat.readOnly = stat.type != EntryType::Symlink && (sx.stx_mode & S_IWUSR) == 0;
        stat.mountPoint = (sx.stx_attributes_mask & sx.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
        stat.size = static_cast<std::int64_t>(sx.stx_size);
        stat.modified = sx.stx_mtime.tv_sec;
        stat.device = makedev(sx.stx_dev_major, sx.stx_dev_minor);
        stat.inode = sx.stx_ino;
        return true;
    }

    bool MakeWritable(DirHandle dir, const char* name, const EntryStat& expected) override {
        // Pin the entry with an O_PATH descriptor, check it is still the one listed,
        // and change it through that descriptor: a swap for a link changes nothing.
        const int fd = ::openat(Fd(dir), name, O_PATH | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) return false;
        bool done = false;
        struct stat st;
        if (::fstat(fd, &st) == 0 && !S_ISLNK(st.st_mode) && st.st_dev == expected.device &&
            st.st_ino == expected.inode) {
            char path[64];
            std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
            done = ::chmod(path, (st.st_mode & 07777) | S_IWUSR) == 0;
        }
        ::close(fd);
        return done;
    }

    bool RemoveFile(DirHandle dir, const char* name, const EntryStat& expected) override {
        struct stat st;
        if (::fstatat(Fd(dir), name, &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
        EntryStat now;
        FillStat(st, now);
        // As "delete file" does elsewhere: no directories, nothing read-only.
        if (now.type == EntryType::Directory || now.readOnly || !SameFile(now, expected))
            return false;
        return ::unlinkat(Fd(dir), name, 0) == 0;
    }

    bool RemoveDirectory(DirHandle dir, const char* name) override {
        return ::unlinkat(Fd(dir), name, AT_REMOVEDIR) == 0;
    }

    std::FILE* CreateTextFile(DirHandle dir, const char* name, EntryStat& stat) override {
        // No O_TRUNC before the checks: a link or a second name of another file
        // planted under this name must not empty that file.
        const int fd =
            ::openat(Fd(dir), name, O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
        if (fd < 0) return nullptr;
        struct stat st;
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1 ||
            ::ftruncate(fd, 0) != 0) {
            ::close(fd);
            return nullptr;
        }
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        std::FILE* file = ::fdopen(fd, "w");
        if (file == nullptr) {
            ::close(fd);
            return nullptr;
        }
        FillStat(st, stat);
        return file;
    }

    bool OpenOrCreateFolder(const std::string& path, DirHandle& dir) override {
        if (path.empty() || path.front() != '/') return false;
        for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
            const std::string part = path.substr(0, slash);
            if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
            if (slash == std::string::npos) break;
        }
        const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) return false;
        dir.value = fd;
        return true;
    }

    bool QuerySpace(const std::string& path, DriveSpace& space) override {
        struct statvfs sv;
        if (::statvfs(path.c_str(), &sv) != 0) return false;
        const auto kbytes = [&sv](std::uint64_t blocks) {
            return static_cast<std::int64_t>(blocks * sv.f_frsize / 1024);
        };
        space.totalKBytes = kbytes(sv.f_blocks);
        space.usedKBytes = kbytes(sv.f_blocks - sv.f_bfree);
        space.freeKBytes = kbytes(sv.f_bavail);
        return true;
    }

    std::vector<std::string> DriveTrashFolders() override {
        const std::string uid = std::to_string(::getuid());
        return {".Trash/" + uid, ".Trash-" + uid};
    }

    std::string HomeTrashFolder() override {
        std::string data = EnvironmentFolder("XDG_DATA_HOME", "/.local/share");
        return data.empty() ? data : data + "/Trash";
    }

    std::string UserStateFolder() override {
        std::string state = EnvironmentFolder("XDG_STATE_HOME", "/.local/state");
        return state.empty() ? state : state + "/sweepkin";
    }

  private:
    // Where openat2 is missing: one component at a time, none a link, none "..",
    // none on another file system.
    bool OpenByComponents(DirHandle root, const char* path, DirHandle& dir) {
        struct stat rootStat;
        if (::fstat(Fd(root), &rootStat) != 0) return false;
        int current = ::fcntl(Fd(root), F_DUPFD_CLOEXEC, 0);
        std::string_view rest(path);
        while (current >= 0 && !rest.empty()) {
            const std::size_t slash = rest.find('/');
            const std::string part(rest.substr(0, slash));
            rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
            if (part.empty() || part == ".") continue;
            int next = -1;
            struct stat st;
            if (part != "..") {
                next = ::openat(current, part.c_str(),
                                O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                if (next >= 0 && (::fstat(next, &st) != 0 || st.st_dev != rootStat.st_dev)) {
                    ::close(next);
                    next = -1;
                }
            }
            ::close(current);
            current = next;
        }
        if (current < 0) return false;
        dir.value = current;
        return true;
    }

    std::atomic<bool> haveOpenat2_{true};
};

}  // namespace

FileSystem& SystemFileSystem() {
    static PosixFileSystem fs;
    return fs;
}

}  // namespace sweepkin
