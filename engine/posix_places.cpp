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

}  // namespace

std::vector<FileId> PosixFileSystem::FilesInUse() {
    // Each /proc/PID/fd/N leads to the open file itself; what the user may not
    // look at (another user's processes) is passed over, as it cannot be told.
    std::vector<FileId> files;
    const UniqueFd proc(::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!proc.IsOpen()) return files;
    DirBatch processes;
    processes.buffer.resize(32 * 1024);
    DirBatch descriptors;
    descriptors.buffer.resize(32 * 1024);
    std::string_view pid;
    char fdFolder[64];
    while (NextName(DirHandle{proc.Get()}, processes, pid) == ListStep::Entry) {
        if (pid.empty() || pid.find_first_not_of("0123456789") != std::string_view::npos) continue;
        std::snprintf(fdFolder, sizeof fdFolder, "%.*s/fd", static_cast<int>(pid.size()),
                      pid.data());
        const UniqueFd fds(::openat(proc.Get(), fdFolder, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (fds.IsOpen()) AddFilesHeldBy(fds.Get(), descriptors, *this, files);
    }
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
