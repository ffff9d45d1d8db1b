// Opening, listing and examining on Linux. Directories are opened with openat2
// beneath the root of the walk (no symbolic link, no "..", no mount point on the
// way), falling back to one O_NOFOLLOW open per component where openat2 is missing.
#include "engine/posix_file_system.h"

#include <limits.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace sweepkin::posix {
namespace {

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
                                STATX_INO | STATX_MTIME | STATX_CTIME | STATX_MNT_ID;

void FillStat(const struct statx& sx, uid_t euid, EntryStat& stat) {
    stat.type = TypeOf(sx.stx_mode);
    // A link's own mode says nothing: it is never read-only.
    stat.readOnly = stat.type != EntryType::Symlink && (sx.stx_mode & S_IWUSR) == 0;
    stat.mountPoint = (sx.stx_attributes_mask & sx.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
    stat.ownedByUser = sx.stx_uid == euid;
    stat.size = static_cast<std::int64_t>(
        std::min<std::uint64_t>(sx.stx_size, std::numeric_limits<std::int64_t>::max()));
    stat.modified = sx.stx_mtime.tv_sec;
    stat.changed = sx.stx_ctime.tv_sec;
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

// One line of the mount table: which folder (`root`) of which file system (`device`,
// as "major:minor") the mount shows, and where (`point`).
struct MountLine {
    std::uint64_t id = 0;
    std::string device, root, point;
};

// A field of the mount table with its escapes ("\040" for a blank) decoded.
std::string Unescaped(std::string_view field) {
    std::string text;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() &&
            field.substr(i + 1, 3).find_first_not_of("01234567") == std::string_view::npos) {
            text.push_back(static_cast<char>(((field[i + 1] - '0') << 6) |
                                             ((field[i + 2] - '0') << 3) | (field[i + 3] - '0')));
            i += 3;
        } else {
            text.push_back(field[i]);
        }
    }
    return text;
}

// The mount table of the process's own mount namespace; empty when it cannot be read.
std::vector<MountLine> ReadMountTable() {
    std::vector<MountLine> mounts;
    std::string text;
    if (!ReadProcFile(AT_FDCWD, "/proc/self/mountinfo", text)) return mounts;
    std::string_view rest(text);
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        // mount ID, parent ID, major:minor, root, mount point, ...
        std::string_view fields[5];
        std::size_t count = 0;
        for (; count < 5 && !line.empty(); ++count) {
            const std::size_t blank = line.find(' ');
            fields[count] = line.substr(0, blank);
            line.remove_prefix(blank == std::string_view::npos ? line.size() : blank + 1);
        }
        if (count < 5) continue;
        MountLine mount;
        for (const char digit : fields[0]) mount.id = mount.id * 10 + (digit - '0');
        mount.device = fields[2];
        mount.root = Unescaped(fields[3]);
        mount.point = Unescaped(fields[4]);
        mounts.push_back(std::move(mount));
    }
    return mounts;
}

// Whether `path` is `prefix` or lies beneath it, by whole components; `rest` gets what
// follows the prefix ("" or beginning with "/").
bool Beneath(std::string_view path, std::string_view prefix, std::string_view& rest) {
    if (prefix == "/") prefix = {};
    if (!path.starts_with(prefix) || (path.size() > prefix.size() && path[prefix.size()] != '/'))
        return false;
    rest = path.substr(prefix.size());
    return true;
}

// Tests run the engine once more with openat2 turned off, to walk the fallback.
bool Openat2Allowed() {
    const char* off = std::getenv("SWEEPKIN_NO_OPENAT2");
    return off == nullptr || *off == '\0';
}

}  // namespace

void FillStat(const struct stat& st, EntryStat& stat) {
    stat.type = TypeOf(st.st_mode);
    // A link's own mode says nothing: it is never read-only.
    stat.readOnly = stat.type != EntryType::Symlink && (st.st_mode & S_IWUSR) == 0;
    stat.mountPoint = false;
    stat.ownedByUser = st.st_uid == ::geteuid();
    stat.size = st.st_size;
    stat.modified = st.st_mtim.tv_sec;
    stat.changed = st.st_ctim.tv_sec;
    stat.device = st.st_dev;
    stat.inode = st.st_ino;
    stat.mount = EntryStat::kNoMount;
    stat.links = st.st_nlink;
}

bool ReadProcFile(int at, const char* name, std::string& text) {
    text.clear();
    const UniqueFd fd(::openat(at, name, O_RDONLY | O_CLOEXEC));
    if (!fd.IsOpen()) return false;
    char chunk[16384];
    while (true) {
        const ssize_t got = ::read(fd.Get(), chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        text.append(chunk, static_cast<std::size_t>(got));
    }
}

std::string RealPath(const std::string& path) {
    char* real = ::realpath(path.c_str(), nullptr);
    if (real == nullptr) return {};
    std::string result(real);
    std::free(real);
    return result;
}

FdPath::FdPath(int fd) {
    std::snprintf(text, sizeof text, "/proc/self/fd/%d", fd);
}

PosixFileSystem::PosixFileSystem() : haveOpenat2_(Openat2Allowed()) {}

std::error_code PosixFileSystem::OpenRoot(const std::string& path, DirHandle& dir,
                                          EntryStat& stat) {
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.IsOpen()) return LastError();
    if (const std::error_code error = StatOpen(fd.Get(), euid_, stat)) return error;
    // The root is the drive, wherever it is mounted.
    stat.mountPoint = false;
    dir.value = fd.Release();
    return {};
}

std::error_code PosixFileSystem::OpenBeneath(DirHandle root, const char* relative, DirHandle& dir) {
    std::string_view rest(relative);
    UniqueFd current;  // the piece opened last; the root itself is not ours to close
    std::string piece;
    while (true) {
        std::size_t length = rest.size();
        if (length > kLongestPiece) {
            length = rest.rfind('/', kLongestPiece);
            if (length == std::string_view::npos || length == 0) length = kLongestPiece;
        }
        piece.assign(rest.substr(0, length));
        rest.remove_prefix(std::min(rest.size(), length + 1));
        UniqueFd next;
        if (const std::error_code error = OpenPiece(current.IsOpen() ? current.Get() : Fd(root),
                                                    piece.empty() ? "." : piece.c_str(), next))
            return error;
        current = std::move(next);
        if (rest.empty()) {
            dir.value = current.Release();
            return {};
        }
    }
}

void PosixFileSystem::Close(DirHandle dir) {
    if (dir.IsOpen()) ::close(Fd(dir));
}

ListStep PosixFileSystem::NextName(DirHandle dir, DirBatch& batch, std::string_view& name) {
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

std::error_code PosixFileSystem::Stat(DirHandle dir, const char* name, EntryStat& stat) {
    struct statx sx;
    if (::statx(Fd(dir), name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, kStatxMask, &sx) != 0)
        return LastError();
    FillStat(sx, euid_, stat);
    return {};
}

std::error_code PosixFileSystem::StatPath(const std::string& path, EntryStat& stat) {
    struct statx sx;
    if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, kStatxMask, &sx) !=
        0)
        return LastError();
    FillStat(sx, euid_, stat);
    return {};
}

std::optional<std::string> PosixFileSystem::PathBeneath(DirHandle root, const std::string& path) {
    std::string rootPath;
    const std::string real = RealPath(path);
    if (real.empty() || RealPathOf(root, rootPath)) return std::nullopt;
    if (real == rootPath) return std::string();
    const std::string prefix = rootPath == "/" ? rootPath : rootPath + "/";
    if (!real.starts_with(prefix)) return std::nullopt;
    return real.substr(prefix.size());
}

std::error_code PosixFileSystem::RealPathOf(DirHandle dir, std::string& path) {
    path = RealPath(FdPath(Fd(dir)).text);
    return path.empty() ? LastError() : std::error_code{};
}

// A bind mount shows folder `root` of a file system at `point`: the folder's path within
// its file system is the same on every mount of it, and each other mount that shows
// a folder above it gives another path, kept when it leads to the folder itself (a
// mount over it hides it).
std::vector<std::string> PosixFileSystem::OtherPathsOf(DirHandle dir) {
    std::vector<std::string> paths;
    EntryStat stat;
    std::string real;
    if (StatOpen(Fd(dir), euid_, stat) || stat.mount == EntryStat::kNoMount ||
        RealPathOf(dir, real))
        return paths;
    const std::vector<MountLine> mounts = ReadMountTable();
    const auto own = std::find_if(mounts.begin(), mounts.end(),
                                  [&](const MountLine& mount) { return mount.id == stat.mount; });
    std::string_view below;
    if (own == mounts.end() || !Beneath(real, own->point, below)) return paths;
    const std::string within = (own->root == "/" ? std::string() : own->root) + std::string(below);
    for (const MountLine& mount : mounts) {
        std::string_view rest;
        if (mount.device != own->device || !Beneath(within, mount.root, rest)) continue;
        std::string path = (mount.point == "/" ? std::string() : mount.point) + std::string(rest);
        if (path.empty()) path = "/";
        struct stat st;
        if (path == real || ::stat(path.c_str(), &st) != 0 || st.st_dev != stat.device ||
            st.st_ino != stat.inode || std::find(paths.begin(), paths.end(), path) != paths.end())
            continue;
        paths.push_back(std::move(path));
    }
    return paths;
}

std::error_code PosixFileSystem::ListNames(DirHandle dir, const char* relative,
                                           std::string& names) {
    DirHandle opened;
    if (const std::error_code error = OpenBeneath(dir, relative, opened)) return error;
    const UniqueFd folder(Fd(opened));
    DirBatch batch;
    batch.buffer.resize(32768);
    std::string_view name;
    ListStep step;
    while ((step = NextName(opened, batch, name)) == ListStep::Entry)
        if (name != "." && name != "..") names.append(name).push_back('\0');
    return step == ListStep::Failed ? batch.error : std::error_code{};
}

std::error_code PosixFileSystem::ReadFile(DirHandle dir, const char* relative, std::size_t limit,
                                          std::string& content) {
    return Read(dir, relative, limit, Longer::Fails, content);
}

std::error_code PosixFileSystem::ReadFileStart(DirHandle dir, const char* relative,
                                               std::size_t limit, std::string& content) {
    return Read(dir, relative, limit, Longer::Cut, content);
}

std::error_code PosixFileSystem::Read(DirHandle dir, const char* relative, std::size_t limit,
                                      Longer longer, std::string& content) {
    const std::string_view path(relative);
    const std::size_t slash = path.rfind('/');
    UniqueFd parent;
    if (slash != std::string_view::npos) {
        const std::string parentPath(path.substr(0, slash));
        DirHandle opened;
        if (const std::error_code error = OpenBeneath(dir, parentPath.c_str(), opened))
            return error;
        parent.Reset(Fd(opened));
    }
    // Pinned without opening it, so that a device or a FIFO planted under the name
    // is never opened for reading; read through the pinned inode.
    const std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
    const UniqueFd pinned(::openat(parent.IsOpen() ? parent.Get() : Fd(dir), name.c_str(),
                                   O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!pinned.IsOpen()) return LastError();
    parent.Reset();
    struct stat st;
    if (::fstat(pinned.Get(), &st) != 0) return LastError();
    if (!S_ISREG(st.st_mode)) return Refusal::NotPlainFile;
    if (static_cast<std::uint64_t>(st.st_size) > limit && longer == Longer::Fails)
        return std::make_error_code(std::errc::file_too_large);
    const UniqueFd fd(::open(FdPath(pinned.Get()).text, O_RDONLY | O_CLOEXEC));
    if (!fd.IsOpen()) return LastError();
    // Up to the size it had when it was examined, so the limit holds while it grows.
    content.resize(std::min(static_cast<std::size_t>(st.st_size), limit));
    std::size_t filled = 0;
    std::error_code error;
    while (filled < content.size()) {
        const ssize_t got = ::read(fd.Get(), content.data() + filled, content.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            error = LastError();
            break;
        }
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    content.resize(filled);
    return error;
}

// One piece of at most kLongestPiece bytes beneath `base`.
std::error_code PosixFileSystem::OpenPiece(int base, const char* path, UniqueFd& fd) {
    if (haveOpenat2_.load(std::memory_order_relaxed)) {
        open_how how{};
        how.flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
        how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_XDEV;
        const long opened = ::syscall(SYS_openat2, base, path, &how, sizeof how);
        if (opened >= 0) {
            fd.Reset(static_cast<int>(opened));
            return {};
        }
        if (errno != ENOSYS) return LastError();
        haveOpenat2_.store(false, std::memory_order_relaxed);
    }
    return OpenByComponents(base, path, fd);
}

// Where openat2 is missing: one component at a time, none a link, none "..",
// none on another file system.
std::error_code PosixFileSystem::OpenByComponents(int base, const char* path, UniqueFd& fd) {
    EntryStat baseStat;
    if (const std::error_code error = StatOpen(base, euid_, baseStat)) return error;
    // Opened afresh rather than duplicated: a duplicate would share the listing
    // position of `base`, and listing one would move the other's.
    UniqueFd current(::openat(base, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!current.IsOpen()) return LastError();
    std::string_view rest(path);
    std::string part;
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        part.assign(rest.substr(0, slash));
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") return std::make_error_code(std::errc::cross_device_link);
        UniqueFd next(
            ::openat(current.Get(), part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!next.IsOpen()) return LastError();
        EntryStat nextStat;
        if (StatOpen(next.Get(), euid_, nextStat) || !SameMount(nextStat, baseStat))
            return std::make_error_code(std::errc::cross_device_link);
        current = std::move(next);
    }
    fd = std::move(current);
    return {};
}

}  // namespace sweepkin::posix

namespace sweepkin {

FileSystem& SystemFileSystem() {
    static posix::PosixFileSystem fs;
    return fs;
}

}  // namespace sweepkin
