// The drive and the user's places on Linux: the space a file system has, the trash
// folders the XDG rules name, the files running programs hold open (from /proc), and
// the home, data and state folders as the environment sets them.
#include <pwd.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/posix_file_system.h"
#include "engine/text.h"

namespace sweepkin::posix {
namespace {

// The plain files whose descriptors one process's fd folder lists, as far as the user
// may see them.
void AddFilesHeldBy(int fds, DirBatch& descriptors, FileSystem& fs, std::vector<FileId>& files) {
    descriptors.filled = descriptors.offset = 0;
    std::string_view fd;
    while (fs.NextName(DirHandle{fds}, descriptors, fd) == ListStep::Entry) {
        if (fd.front() == '.') continue;
        // Told from what the kernel knows, so a file on a network that does not
        // answer holds nothing up.
        struct statx sx;
        if (::statx(fds, fd.data(), AT_STATX_DONT_SYNC, STATX_TYPE | STATX_INO, &sx) == 0 &&
            S_ISREG(sx.stx_mode))
            files.push_back({makedev(sx.stx_dev_major, sx.stx_dev_minor), sx.stx_ino});
    }
}

// What `link` of a process's folder leads to (its program, its working or root
// folder), when it is `type` (S_IFREG, S_IFDIR).
void AddLinkTarget(int process, const char* link, mode_t type, std::vector<FileId>& files) {
    struct statx sx;
    if (::statx(process, link, AT_STATX_DONT_SYNC, STATX_TYPE | STATX_INO, &sx) == 0 &&
        (sx.stx_mode & S_IFMT) == type)
        files.push_back({makedev(sx.stx_dev_major, sx.stx_dev_minor), sx.stx_ino});
}

// The next blank-separated field of `line`, taken off its front.
std::string_view NextField(std::string_view& line) {
    const std::size_t start = std::min(line.find_first_not_of(' '), line.size());
    line.remove_prefix(start);
    const std::size_t end = std::min(line.find(' '), line.size());
    const std::string_view field = line.substr(0, end);
    line.remove_prefix(end);
    return field;
}

// A number of `base` that is the whole of `text`.
bool ParseNumber(std::string_view text, int base, std::uint64_t& value) {
    value = 0;
    if (text.empty()) return false;
    for (const char c : text) {
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : base;
        if (digit >= base || value > (~std::uint64_t{0} - static_cast<unsigned>(digit)) / base)
            return false;
        value = value * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
    }
    return true;
}

// A file's identity as /proc writes it: the device's "major:minor" in hexadecimal
// and the inode in decimal; false for anything else.
bool ParseFileId(std::string_view device, std::string_view inode, FileId& id) {
    const std::size_t colon = device.find(':');
    std::uint64_t major = 0, minor = 0;
    if (colon == std::string_view::npos || !ParseNumber(device.substr(0, colon), 16, major) ||
        !ParseNumber(device.substr(colon + 1), 16, minor) || !ParseNumber(inode, 10, id.inode) ||
        major > 0xfff || minor > 0xfffff)
        return false;
    id.device = makedev(static_cast<unsigned>(major), static_cast<unsigned>(minor));
    return true;
}

}  // namespace

void AddMappedFiles(std::string_view maps, std::vector<FileId>& files) {
    // address, permissions, offset, device, inode, path
    ForEachLine(maps, [&](std::string_view line) {
        for (int skipped = 0; skipped < 3; ++skipped) NextField(line);
        const std::string_view device = NextField(line);
        FileId id;
        // Inode 0: memory of its own, no file.
        if (!ParseFileId(device, NextField(line), id) || id.inode == 0) return;
        // A file maps in pieces, one line each.
        if (files.empty() || files.back() != id) files.push_back(id);
    });
}

void AddLockedFiles(std::string_view locks, std::vector<FileId>& files) {
    // "1: POSIX  ADVISORY  WRITE 1234 08:01:5678 0 EOF"; a waiter's line has "->"
    // after the number and holds nothing.
    ForEachLine(locks, [&](std::string_view line) {
        NextField(line);
        std::string_view type = NextField(line);
        if (type == "->") return;
        NextField(line);  // ADVISORY, MANDATORY
        NextField(line);  // READ, WRITE
        NextField(line);  // the holder's process, -1 for an open file's own lock
        const std::string_view where = NextField(line);
        const std::size_t last = where.rfind(':');
        FileId id;
        if (last != std::string_view::npos &&
            ParseFileId(where.substr(0, last), where.substr(last + 1), id))
            files.push_back(id);
    });
}

std::vector<FileId> PosixFileSystem::FilesInUse(const std::function<bool()>& cancelled) {
    // In one pass over the processes: the files each holds open (/proc/PID/fd/N leads
    // to each), maps into its memory (a library, a file read by mapping it), runs as
    // its program, and the folders it works in and sees as its root; then the files
    // whose locks are held. What the user may not look at (another user's processes)
    // is passed over, as it cannot be told.
    std::vector<FileId> files;
    const UniqueFd proc(::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!proc.IsOpen()) return files;
    DirBatch processes;
    processes.buffer.resize(32 * 1024);
    DirBatch descriptors;
    descriptors.buffer.resize(32 * 1024);
    std::string text;
    std::string_view pid;
    while (NextName(DirHandle{proc.Get()}, processes, pid) == ListStep::Entry) {
        if (pid.empty() || pid.find_first_not_of("0123456789") != std::string_view::npos) continue;
        if (cancelled()) return files;
        const UniqueFd process(
            ::openat(proc.Get(), std::string(pid).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!process.IsOpen()) continue;
        const UniqueFd fds(::openat(process.Get(), "fd", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (fds.IsOpen()) AddFilesHeldBy(fds.Get(), descriptors, *this, files);
        if (ReadProcFile(process.Get(), "maps", text)) AddMappedFiles(text, files);
        AddLinkTarget(process.Get(), "exe", S_IFREG, files);
        AddLinkTarget(process.Get(), "cwd", S_IFDIR, files);
        AddLinkTarget(process.Get(), "root", S_IFDIR, files);
    }
    if (ReadProcFile(proc.Get(), "locks", text)) AddLockedFiles(text, files);
    return files;
}

std::error_code PosixFileSystem::QuerySpace(const std::string& path, DriveSpace& space) {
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

std::vector<std::string> PosixFileSystem::DriveTrashFolders() {
    const std::string uid = std::to_string(::getuid());
    return {".Trash/" + uid, ".Trash-" + uid};
}

std::string PosixFileSystem::HomeTrashBeneath(DirHandle root) {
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
    // Told by the trash folder's own path, so that a drive that lies between the home
    // folder and the data folder still finds it.
    const std::string trash = (base == "/" ? std::string() : base) + "/" + below;
    const std::string prefix = rootPath == "/" ? rootPath : rootPath + "/";
    if (!trash.starts_with(prefix)) return {};
    return trash.substr(prefix.size());
}

std::string PosixFileSystem::UserStateFolder() {
    std::string state = UserFolder("XDG_STATE_HOME", "/.local/state");
    return state.empty() ? state : state + "/sweepkin";
}

}  // namespace sweepkin::posix

namespace sweepkin {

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

}  // namespace sweepkin
