// The engine's file-system operations on Linux. Directories are opened with openat2
// beneath the root of the walk (no symbolic link, no "..", no mount point on the
// way), falling back to one O_NOFOLLOW open per component where openat2 is missing.
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <linux/openat2.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/file_system.h"

namespace sweepkin {
namespace {

int Fd(DirHandle dir) {
    return static_cast<int>(dir.value);
}

std::error_code LastError() {
    return {errno, std::generic_category()};
}

// The kernel takes at most PATH_MAX bytes per path; deeper folders are opened in
// pieces, each beneath the folder the piece before it opened.
constexpr std::size_t kLongestPiece = PATH_MAX - 1;

EntryType TypeOf(mode_t mode) {
    if (S_ISREG(mode)) return EntryType::File;
    if (S_ISDIR(mode)) return EntryType::Directory;
    if (S_ISLNK(mode)) return EntryType::Symlink;
    return EntryType::Special;
}

// What Stat asks statx for.
constexpr unsigned kStatxMask = STATX_TYPE | STATX_MODE | STATX_NLINK | STATX_UID | STATX_SIZE |
                                STATX_INO | STATX_MTIME | STATX_MNT_ID;

void FillStat(const struct statx& sx, uid_t euid, EntryStat& stat) {
    stat.type = TypeOf(sx.stx_mode);
    // A link's own mode says nothing: it is never read-only.
    stat.readOnly = stat.type != EntryType::Symlink && (sx.stx_mode & S_IWUSR) == 0;
    stat.mountPoint = (sx.stx_attributes_mask & sx.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
    stat.ownedByUser = sx.stx_uid == euid;
    stat.size = static_cast<std::int64_t>(
        std::min<std::uint64_t>(sx.stx_size, std::numeric_limits<std::int64_t>::max()));
    stat.modified = sx.stx_mtime.tv_sec;
    stat.device = makedev(sx.stx_dev_major, sx.stx_dev_minor);
    stat.inode = sx.stx_ino;
    // Kernels before 5.8 give no mount ID: the device tells mounts apart there.
    stat.mount = (sx.stx_mask & STATX_MNT_ID) != 0 ? sx.stx_mnt_id : EntryStat::kNoMount;
    stat.links = sx.stx_nlink;
}

// The stat of an open descriptor, with its mount ID.
std::error_code StatOpen(int fd, uid_t euid, EntryStat& stat) {
    struct statx sx;
    if (::statx(fd, "", AT_EMPTY_PATH, kStatxMask, &sx) != 0) return LastError();
    FillStat(sx, euid, stat);
    return {};
}

// For an identity check alone: no mount ID.
void FillStat(const struct stat& st, EntryStat& stat) {
    stat.type = TypeOf(st.st_mode);
    // A link's own mode says nothing: it is never read-only.
    stat.readOnly = stat.type != EntryType::Symlink && (st.st_mode & S_IWUSR) == 0;
    stat.mountPoint = false;
    stat.ownedByUser = st.st_uid == ::geteuid();
    stat.size = st.st_size;
    stat.modified = st.st_mtim.tv_sec;
    stat.device = st.st_dev;
    stat.inode = st.st_ino;
    stat.mount = EntryStat::kNoMount;
    stat.links = st.st_nlink;
}

std::string RealPath(const std::string& path) {
    char* real = ::realpath(path.c_str(), nullptr);
    if (real == nullptr) return {};
    std::string result(real);
    std::free(real);
    return result;
}

// Tests run the engine once more with openat2 turned off, to walk the fallback.
bool Openat2Allowed() {
    const char* off = std::getenv("SWEEPKIN_NO_OPENAT2");
    return off == nullptr || *off == '\0';
}

class PosixFileSystem final : public FileSystem {
  public:
    // Every call works on its arguments alone; the one flag it keeps is atomic.
    bool UsableFromTwoThreads() const override { return true; }

    std::error_code OpenRoot(const std::string& path, DirHandle& dir, EntryStat& stat) override {
        const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return LastError();
        if (const std::error_code error = StatOpen(fd, euid_, stat)) {
            ::close(fd);
            return error;
        }
        // The root is the drive, wherever it is mounted.
        stat.mountPoint = false;
        dir.value = fd;
        return {};
    }

    std::error_code OpenBeneath(DirHandle root, const char* relative, DirHandle& dir) override {
        std::string_view rest(relative);
        int base = Fd(root);
        int owned = -1;
        std::string piece;
        while (true) {
            std::size_t length = rest.size();
            if (length > kLongestPiece) {
                length = rest.rfind('/', kLongestPiece);
                if (length == std::string_view::npos || length == 0) length = kLongestPiece;
            }
            piece.assign(rest.substr(0, length));
            rest.remove_prefix(std::min(rest.size(), length + 1));
            int fd = -1;
            const std::error_code error = OpenPiece(base, piece.empty() ? "." : piece.c_str(), fd);
            if (owned >= 0) ::close(owned);
            if (error) return error;
            if (rest.empty()) {
                dir.value = fd;
                return {};
            }
            base = owned = fd;
        }
    }

    void Close(DirHandle dir) override {
        if (dir.IsOpen()) ::close(Fd(dir));
    }

    ListStep NextName(DirHandle dir, DirBatch& batch, std::string_view& name) override {
        if (batch.offset >= batch.filled) {
            const long read =
                ::syscall(SYS_getdents64, Fd(dir), batch.buffer.data(), batch.buffer.size());
            if (read < 0) {
                batch.error = LastError();
                return ListStep::Failed;
            }
            if (read == 0) return ListStep::End;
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

    std::error_code Stat(DirHandle dir, const char* name, EntryStat& stat) override {
        struct statx sx;
        if (::statx(Fd(dir), name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, kStatxMask, &sx) != 0)
            return LastError();
        FillStat(sx, euid_, stat);
        return {};
    }

    std::error_code SetWritable(DirHandle dir, const char* name, const EntryStat& expected,
                                OwnerWrite write) override {
        // Pin the entry with an O_PATH descriptor, check it is still the one listed,
        // and change it through that descriptor: a swap for a link changes nothing.
        const int fd = ::openat(Fd(dir), name, O_PATH | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) return LastError();
        std::error_code error;
        struct stat st;
        if (::fstat(fd, &st) != 0) {
            error = LastError();
        } else if (S_ISLNK(st.st_mode)) {
            error = Refusal::NotPlainFile;
        } else if (st.st_dev != expected.device || st.st_ino != expected.inode) {
            error = Refusal::Changed;
        } else if (!S_ISDIR(st.st_mode) && st.st_nlink != 1) {
            error = Refusal::SecondName;
        } else {
            char path[64];
            std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
            const mode_t mode = write == OwnerWrite::Allowed
                                    ? (st.st_mode & 07777) | S_IWUSR
                                    : (st.st_mode & 07777) & ~mode_t{S_IWUSR};
            if (::chmod(path, mode) != 0) error = LastError();
        }
        ::close(fd);
        return error;
    }

    std::error_code RemoveFile(DirHandle dir, const char* name, const EntryStat& expected,
                               IfReadOnly readOnly) override {
        struct stat st;
        if (::fstatat(Fd(dir), name, &st, AT_SYMLINK_NOFOLLOW) != 0) return LastError();
        EntryStat now;
        FillStat(st, now);
        // As "delete file" does elsewhere: no directories, nothing read-only.
        if (now.type == EntryType::Directory)
            return std::make_error_code(std::errc::is_a_directory);
        if (!SameFile(now, expected)) return Refusal::Changed;
        if (now.readOnly && readOnly == IfReadOnly::Refuse) return Refusal::ReadOnly;
        if (::unlinkat(Fd(dir), name, 0) != 0) return LastError();
        return {};
    }

    std::error_code RemoveDirectory(DirHandle dir, const char* name) override {
        if (::unlinkat(Fd(dir), name, AT_REMOVEDIR) != 0) return LastError();
        return {};
    }

    std::error_code CreateTextFile(DirHandle dir, const char* name, EntryStat& stat,
                                   std::FILE*& file) override {
        // No O_TRUNC before the checks: a link or a second name of another file
        // planted under this name must not empty that file, and a log that belongs
        // to someone else is neither read nor rewritten by this run.
        const int fd =
            ::openat(Fd(dir), name, O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        if (fd < 0) return LastError();
        std::error_code error;
        struct stat st;
        if (::fstat(fd, &st) != 0) {
            error = LastError();
        } else if (!S_ISREG(st.st_mode)) {
            error = Refusal::NotPlainFile;
        } else if (st.st_nlink != 1) {
            error = Refusal::SecondName;
        } else if (st.st_uid != euid_) {
            error = Refusal::NotOwned;
        } else if (((st.st_mode & 07777) != 0600 && ::fchmod(fd, 0600) != 0) ||
                   ::ftruncate(fd, 0) != 0) {
            // A log left by an older run may have been readable by all.
            error = LastError();
        }
        if (error) {
            ::close(fd);
            return error;
        }
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        file = ::fdopen(fd, "w");
        if (file == nullptr) {
            error = LastError();
            ::close(fd);
            return error;
        }
        FillStat(st, stat);
        return {};
    }

    std::error_code OpenOrCreateFolder(const std::string& path, DirHandle& dir) override {
        if (path.empty() || path.front() != '/')
            return std::make_error_code(std::errc::invalid_argument);
        if (const std::error_code error = MakeFolders(path)) return error;
        const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) return LastError();
        dir.value = fd;
        return {};
    }

    std::error_code MoveEntry(DirHandle from, const char* name, const EntryStat& expected,
                              DirHandle to, const char* newName) override {
        struct stat st;
        if (::fstatat(Fd(from), name, &st, AT_SYMLINK_NOFOLLOW) != 0) return LastError();
        if (st.st_dev != expected.device || st.st_ino != expected.inode) return Refusal::Changed;
        if (::renameat2(Fd(from), name, Fd(to), newName, RENAME_NOREPLACE) != 0) return LastError();
        return {};
    }

    std::error_code OpenOwnFolder(DirHandle dir, const char* name, IfMissing missing,
                                  Privacy privacy, DirHandle& folder) override {
        if (missing == IfMissing::Create && ::mkdirat(Fd(dir), name, 0700) != 0 && errno != EEXIST)
            return LastError();
        const int fd = ::openat(Fd(dir), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            if (errno == ELOOP || errno == ENOTDIR) return Refusal::NotFolder;
            return LastError();
        }
        std::error_code error;
        struct stat st;
        if (::fstat(fd, &st) != 0)
            error = LastError();
        else if (!S_ISDIR(st.st_mode))
            error = Refusal::NotFolder;
        else if (st.st_uid != euid_)
            error = Refusal::NotOwned;
        else if (privacy == Privacy::OwnerOnly && (st.st_mode & 0777) != 0700)
            error = Refusal::OpenToOthers;
        if (error) {
            ::close(fd);
            return error;
        }
        folder.value = fd;
        return {};
    }

    std::error_code MakeFolder(DirHandle dir, const char* name) override {
        if (::mkdirat(Fd(dir), name, 0777) != 0) return LastError();
        return {};
    }

    std::error_code CreateNewFile(DirHandle dir, const char* name,
                                  std::string_view content) override {
        const int fd =
            ::openat(Fd(dir), name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) return LastError();
        std::error_code error;
        while (!content.empty()) {
            const ssize_t written = ::write(fd, content.data(), content.size());
            if (written < 0) {
                if (errno == EINTR) continue;
                error = LastError();
                break;
            }
            content.remove_prefix(static_cast<std::size_t>(written));
        }
        if (::close(fd) != 0 && !error) error = LastError();
        if (error) ::unlinkat(Fd(dir), name, 0);
        return error;
    }

    std::vector<FileId> FilesInUse() override {
        // Each /proc/PID/fd/N leads to the open file itself; what the user may not
        // look at (another user's processes) is passed over, as it cannot be told.
        std::vector<FileId> files;
        const int proc = ::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (proc < 0) return files;
        DirBatch processes;
        processes.buffer.resize(32 * 1024);
        DirBatch descriptors;
        descriptors.buffer.resize(32 * 1024);
        std::string_view pid;
        char fdFolder[64];
        while (NextName(DirHandle{proc}, processes, pid) == ListStep::Entry) {
            if (pid.empty() || pid.find_first_not_of("0123456789") != std::string_view::npos)
                continue;
            std::snprintf(fdFolder, sizeof fdFolder, "%.*s/fd", static_cast<int>(pid.size()),
                          pid.data());
            const int fds = ::openat(proc, fdFolder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (fds < 0) continue;
            descriptors.filled = descriptors.offset = 0;
            std::string_view fd;
            while (NextName(DirHandle{fds}, descriptors, fd) == ListStep::Entry) {
                if (fd.front() == '.') continue;
                // Told from what the kernel knows, so a file on a network that does
                // not answer holds nothing up.
                struct statx sx;
                if (::statx(fds, fd.data(), AT_STATX_DONT_SYNC, STATX_TYPE | STATX_INO, &sx) == 0 &&
                    S_ISREG(sx.stx_mode))
                    files.push_back({makedev(sx.stx_dev_major, sx.stx_dev_minor), sx.stx_ino});
            }
            ::close(fds);
        }
        ::close(proc);
        return files;
    }

    std::string RunningSystemRoot() override { return "/"; }

    std::error_code RealPathOf(DirHandle dir, std::string& path) override {
        char fdPath[64];
        std::snprintf(fdPath, sizeof fdPath, "/proc/self/fd/%d", Fd(dir));
        path = RealPath(fdPath);
        return path.empty() ? LastError() : std::error_code{};
    }

    std::error_code ListNames(DirHandle dir, const char* relative, std::string& names) override {
        DirHandle folder;
        if (const std::error_code error = OpenBeneath(dir, relative, folder)) return error;
        DirBatch batch;
        batch.buffer.resize(32768);
        std::string_view name;
        ListStep step;
        while ((step = NextName(folder, batch, name)) == ListStep::Entry)
            if (name != "." && name != "..") names.append(name).push_back('\0');
        Close(folder);
        return step == ListStep::Failed ? batch.error : std::error_code{};
    }

    std::error_code ReadFile(DirHandle dir, const char* relative, std::size_t limit,
                             std::string& content) override {
        const std::string_view path(relative);
        const std::size_t slash = path.rfind('/');
        DirHandle folder = dir;
        if (slash != std::string_view::npos) {
            const std::string parent(path.substr(0, slash));
            if (const std::error_code error = OpenBeneath(dir, parent.c_str(), folder))
                return error;
        }
        // Pinned without opening it, so that a device or a FIFO planted under the name
        // is never opened for reading; read through the pinned inode.
        const std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
        const int pinned = ::openat(Fd(folder), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        const std::error_code pinError = pinned < 0 ? LastError() : std::error_code{};
        if (folder.value != dir.value) Close(folder);
        if (pinError) return pinError;
        std::error_code error;
        struct stat st;
        int fd = -1;
        if (::fstat(pinned, &st) != 0) {
            error = LastError();
        } else if (!S_ISREG(st.st_mode)) {
            error = Refusal::NotPlainFile;
        } else if (static_cast<std::uint64_t>(st.st_size) > limit) {
            error = std::make_error_code(std::errc::file_too_large);
        } else {
            char fdPath[64];
            std::snprintf(fdPath, sizeof fdPath, "/proc/self/fd/%d", pinned);
            fd = ::open(fdPath, O_RDONLY | O_CLOEXEC);
            if (fd < 0) error = LastError();
        }
        ::close(pinned);
        if (error) return error;
        // Up to the size it had when it was examined, so the limit holds while it grows.
        content.resize(static_cast<std::size_t>(st.st_size));
        std::size_t filled = 0;
        while (filled < content.size()) {
            const ssize_t got = ::read(fd, content.data() + filled, content.size() - filled);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                error = LastError();
                break;
            }
            if (got == 0) break;
            filled += static_cast<std::size_t>(got);
        }
        ::close(fd);
        content.resize(filled);
        return error;
    }

    std::error_code QuerySpace(const std::string& path, DriveSpace& space) override {
        struct statvfs sv;
        if (::statvfs(path.c_str(), &sv) != 0) return LastError();
        const auto kbytes = [&sv](std::uint64_t blocks) {
            return static_cast<std::int64_t>(blocks * sv.f_frsize / 1024);
        };
        space.totalKBytes = kbytes(sv.f_blocks);
        space.usedKBytes = kbytes(sv.f_blocks - sv.f_bfree);
        space.freeKBytes = kbytes(sv.f_bavail);
        return {};
    }

    std::vector<std::string> DriveTrashFolders() override {
        const std::string uid = std::to_string(::getuid());
        return {".Trash/" + uid, ".Trash-" + uid};
    }

    std::string HomeTrashBeneath(DirHandle root) override {
        // The home folder and a data folder the user set elsewhere are taken with
        // their links resolved; below the home folder no link may lead the way.
        const std::string home = UserHomeFolder();
        std::string base = RealPath(home);
        std::string below = ".local/share/Trash";
        if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && data[0] == '/') {
            const std::string_view value(data);
            if (!home.empty() && value.starts_with(home + "/")) {
                below = std::string(value.substr(home.size() + 1)) + "/Trash";
            } else {
                base = RealPath(data);
                below = "Trash";
            }
        }
        std::string rootPath;
        if (base.empty() || RealPathOf(root, rootPath)) return {};
        if (base == rootPath) return below;
        const std::string prefix = rootPath == "/" ? rootPath : rootPath + "/";
        if (!base.starts_with(prefix)) return {};
        return base.substr(prefix.size()) + "/" + below;
    }

    std::string UserStateFolder() override {
        std::string state = UserFolder("XDG_STATE_HOME", "/.local/state");
        return state.empty() ? state : state + "/sweepkin";
    }

    std::string HomeFolder() override { return UserHomeFolder(); }

  private:
    // One piece of at most kLongestPiece bytes beneath `base`.
    std::error_code OpenPiece(int base, const char* path, int& fd) {
        if (haveOpenat2_.load(std::memory_order_relaxed)) {
            open_how how{};
            how.flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
            how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_XDEV;
            const long opened = ::syscall(SYS_openat2, base, path, &how, sizeof how);
            if (opened >= 0) {
                fd = static_cast<int>(opened);
                return {};
            }
            if (errno != ENOSYS) return LastError();
            haveOpenat2_.store(false, std::memory_order_relaxed);
        }
        return OpenByComponents(base, path, fd);
    }

    // Where openat2 is missing: one component at a time, none a link, none "..",
    // none on another file system.
    std::error_code OpenByComponents(int base, const char* path, int& fd) {
        EntryStat baseStat;
        if (const std::error_code error = StatOpen(base, euid_, baseStat)) return error;
        int current = ::fcntl(base, F_DUPFD_CLOEXEC, 0);
        if (current < 0) return LastError();
        std::string_view rest(path);
        std::string part;
        while (!rest.empty()) {
            const std::size_t slash = rest.find('/');
            part.assign(rest.substr(0, slash));
            rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
            if (part.empty() || part == ".") continue;
            std::error_code error;
            int next = -1;
            if (part == "..") {
                error = std::make_error_code(std::errc::cross_device_link);
            } else {
                next = ::openat(current, part.c_str(),
                                O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                EntryStat nextStat;
                if (next < 0) {
                    error = LastError();
                } else if (StatOpen(next, euid_, nextStat) || !SameMount(nextStat, baseStat)) {
                    error = std::make_error_code(std::errc::cross_device_link);
                    ::close(next);
                    next = -1;
                }
            }
            ::close(current);
            if (error) return error;
            current = next;
        }
        fd = current;
        return {};
    }

    std::atomic<bool> haveOpenat2_{Openat2Allowed()};
    const uid_t euid_ = ::geteuid();
};

}  // namespace

std::string UserHomeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr && found->pw_dir[0] == '/')
        return found->pw_dir;
    return {};
}

std::string UserFolder(const char* variable, const char* fallbackUnderHome) {
    // Relative values are invalid by the XDG rules and are ignored.
    if (const char* value = std::getenv(variable); value != nullptr && value[0] == '/')
        return value;
    const std::string home = UserHomeFolder();
    return home.empty() ? home : home + fallbackUnderHome;
}

std::error_code MakeFolders(const std::string& path) {
    std::string part;
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        part.assign(path, 0, slash);
        if (!part.empty() && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return LastError();
        if (slash == std::string::npos) break;
    }
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return LastError();
    if (!S_ISDIR(st.st_mode)) return std::make_error_code(std::errc::not_a_directory);
    return {};
}

bool IsAbsolutePath(std::string_view path) {
    return !path.empty() && path.front() == '/';
}

std::string TopFolderOf(std::string_view) {
    return "/";
}

std::string EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

FileSystem& SystemFileSystem() {
    static PosixFileSystem fs;
    return fs;
}

}  // namespace sweepkin
