// Changing, removing and creating entries on Linux. Each change goes through the
// handle of the folder that listed the entry and checks first that the name still
// holds the inode that was listed; a mode is changed through a descriptor pinned on
// that inode, so a name swapped for a link in between changes nothing elsewhere.
#include <stdio.h>

#include "engine/posix_file_system.h"

namespace sweepkin::posix {

std::error_code PosixFileSystem::SetWritable(DirHandle dir, const char* name,
                                             const EntryStat& expected, OwnerWrite write) {
    // Pin the entry with an O_PATH descriptor, check it is still the one listed,
    // and change it through that descriptor: a swap for a link changes nothing.
    const UniqueFd fd(::openat(Fd(dir), name, O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.IsOpen()) return LastError();
    struct stat st;
    if (::fstat(fd.Get(), &st) != 0) return LastError();
    if (S_ISLNK(st.st_mode)) return Refusal::NotPlainFile;
    if (st.st_dev != expected.device || st.st_ino != expected.inode) return Refusal::Changed;
    if (!S_ISDIR(st.st_mode) && st.st_nlink != 1) return Refusal::SecondName;
    const mode_t mode = write == OwnerWrite::Allowed ? (st.st_mode & 07777) | S_IWUSR
                                                     : (st.st_mode & 07777) & ~mode_t{S_IWUSR};
    if (::chmod(FdPath(fd.Get()).text, mode) != 0) return LastError();
    return {};
}

std::error_code PosixFileSystem::RemoveFile(DirHandle dir, const char* name,
                                            const EntryStat& expected, IfReadOnly readOnly) {
    struct stat st;
    if (::fstatat(Fd(dir), name, &st, AT_SYMLINK_NOFOLLOW) != 0) return LastError();
    EntryStat now;
    FillStat(st, now);
    // As "delete file" does elsewhere: no directories, nothing read-only.
    if (now.type == EntryType::Directory) return std::make_error_code(std::errc::is_a_directory);
    if (!SameFile(now, expected)) return Refusal::Changed;
    if (now.readOnly && readOnly == IfReadOnly::Refuse) return Refusal::ReadOnly;
    if (::unlinkat(Fd(dir), name, 0) != 0) return LastError();
    return {};
}

std::error_code PosixFileSystem::RemoveDirectory(DirHandle dir, const char* name) {
    if (::unlinkat(Fd(dir), name, AT_REMOVEDIR) != 0) return LastError();
    return {};
}

std::error_code PosixFileSystem::CreateTextFile(DirHandle dir, const char* name, EntryStat& stat,
                                                std::FILE*& file) {
    // No O_TRUNC before the checks: a link or a second name of another file
    // planted under this name must not empty that file, and a log that belongs
    // to someone else is neither read nor rewritten by this run.
    UniqueFd fd(
        ::openat(Fd(dir), name, O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
    if (!fd.IsOpen()) return LastError();
    struct stat st;
    if (::fstat(fd.Get(), &st) != 0) return LastError();
    if (!S_ISREG(st.st_mode)) return Refusal::NotPlainFile;
    if (st.st_nlink != 1) return Refusal::SecondName;
    if (st.st_uid != euid_) return Refusal::NotOwned;
    // A log left by an older run may have been readable by all.
    if (((st.st_mode & 07777) != 0600 && ::fchmod(fd.Get(), 0600) != 0) ||
        ::ftruncate(fd.Get(), 0) != 0)
        return LastError();
    ::fcntl(fd.Get(), F_SETFL, ::fcntl(fd.Get(), F_GETFL) & ~O_NONBLOCK);
    file = ::fdopen(fd.Get(), "w");
    if (file == nullptr) return LastError();
    // The stream owns the descriptor now.
    (void)fd.Release();
    FillStat(st, stat);
    return {};
}

std::error_code PosixFileSystem::OpenOrCreateFolder(const std::string& path, DirHandle& dir) {
    if (path.empty() || path.front() != '/')
        return std::make_error_code(std::errc::invalid_argument);
    if (const std::error_code error = MakeFolders(path)) return error;
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return LastError();
    dir.value = fd;
    return {};
}

std::error_code PosixFileSystem::MoveEntry(DirHandle from, const char* name,
                                           const EntryStat& expected, DirHandle to,
                                           const char* newName) {
    struct stat st;
    if (::fstatat(Fd(from), name, &st, AT_SYMLINK_NOFOLLOW) != 0) return LastError();
    if (st.st_dev != expected.device || st.st_ino != expected.inode) return Refusal::Changed;
    if (::renameat2(Fd(from), name, Fd(to), newName, RENAME_NOREPLACE) != 0) return LastError();
    return {};
}

std::error_code PosixFileSystem::OpenOwnFolder(DirHandle dir, const char* name, IfMissing missing,
                                               Privacy privacy, DirHandle& folder) {
    if (missing == IfMissing::Create && ::mkdirat(Fd(dir), name, 0700) != 0 && errno != EEXIST)
        return LastError();
    UniqueFd fd(::openat(Fd(dir), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.IsOpen()) {
        if (errno == ELOOP || errno == ENOTDIR) return Refusal::NotFolder;
        return LastError();
    }
    struct stat st;
    if (::fstat(fd.Get(), &st) != 0) return LastError();
    if (!S_ISDIR(st.st_mode)) return Refusal::NotFolder;
    if (st.st_uid != euid_) return Refusal::NotOwned;
    if (privacy == Privacy::OwnerOnly && (st.st_mode & 0777) != 0700) return Refusal::OpenToOthers;
    folder.value = fd.Release();
    return {};
}

std::error_code PosixFileSystem::MakeFolder(DirHandle dir, const char* name) {
    if (::mkdirat(Fd(dir), name, 0777) != 0) return LastError();
    return {};
}

std::error_code PosixFileSystem::CreateNewFile(DirHandle dir, const char* name,
                                               std::string_view content) {
    UniqueFd fd(
        ::openat(Fd(dir), name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd.IsOpen()) return LastError();
    std::error_code error;
    while (!content.empty()) {
        const ssize_t written = ::write(fd.Get(), content.data(), content.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            error = LastError();
            break;
        }
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    // A close can be the first to report a write that did not reach the disk.
    if (fd.Close() != 0 && !error) error = LastError();
    if (error) ::unlinkat(Fd(dir), name, 0);
    return error;
}

}  // namespace sweepkin::posix

namespace sweepkin {

std::error_code MakeFolders(const std::string& path) {
    std::string part;
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        part.assign(path, 0, slash);
        if (!part.empty() && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return posix::LastError();
        if (slash == std::string::npos) break;
    }
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return posix::LastError();
    if (!S_ISDIR(st.st_mode)) return std::make_error_code(std::errc::not_a_directory);
    return {};
}

}  // namespace sweepkin
