// The engine's file system on Linux, shared by the three files that implement it:
// posix_file_system.cpp opens, lists and examines (openat2 beneath the root, statx,
// getdents64), posix_file_changes.cpp changes, removes and creates entries, and
// posix_places.cpp answers for the drive and the user's places (space, trash
// folders, open files, home and state folders). Every descriptor the three open is
// held by a UniqueFd until it is closed or handed over as a DirHandle.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

#include "engine/file_system.h"
#include "engine/unique_fd.h"

namespace sweepkin::posix {

inline int Fd(DirHandle dir) {
    return static_cast<int>(dir.value);
}

inline std::error_code LastError() {
    return {errno, std::generic_category()};
}

// The entry's type, read-only bit, size, times and identity from an lstat, for an
// identity check alone: no mount ID.
void FillStat(const struct stat& st, EntryStat& stat);

// Appends the files a process's memory maps as /proc/PID/maps lists them, and the
// files whose locks are held as /proc/locks lists them (flock, POSIX and open file
// description locks, leases; not a waiter's).
void AddMappedFiles(std::string_view maps, std::vector<FileId>& files);
void AddLockedFiles(std::string_view locks, std::vector<FileId>& files);

// The whole of a file of /proc, which tells no size beforehand, into `text`: `name`
// relative to the folder `at` (AT_FDCWD for the current one); false when it cannot be
// read.
bool ReadProcFile(int at, const char* name, std::string& text);

// realpath(3) of `path`; empty when it fails (errno says why).
std::string RealPath(const std::string& path);

// The path by which /proc/self/fd reopens or changes the inode `fd` holds.
struct FdPath {
    explicit FdPath(int fd);
    char text[64];
};

class PosixFileSystem final : public FileSystem {
  public:
    PosixFileSystem();

    // Every call works on its arguments alone; the one flag it keeps is atomic.
    bool UsableFromTwoThreads() const override { return true; }

    // posix_file_system.cpp: opening, listing, examining.
    std::error_code OpenRoot(const std::string& path, DirHandle& dir, EntryStat& stat) override;
    std::error_code OpenBeneath(DirHandle root, const char* relative, DirHandle& dir) override;
    void Close(DirHandle dir) override;
    ListStep NextName(DirHandle dir, DirBatch& batch, std::string_view& name) override;
    std::error_code Stat(DirHandle dir, const char* name, EntryStat& stat) override;
    std::error_code RealPathOf(DirHandle dir, std::string& path) override;
    std::vector<std::string> OtherPathsOf(DirHandle dir) override;
    std::error_code ListNames(DirHandle dir, const char* relative, std::string& names) override;
    std::error_code ReadFile(DirHandle dir, const char* relative, std::size_t limit,
                             std::string& content) override;
    std::error_code ReadFileStart(DirHandle dir, const char* relative, std::size_t limit,
                                  std::string& content) override;
    std::error_code StatPath(const std::string& path, EntryStat& stat) override;
    std::optional<std::string> PathBeneath(DirHandle root, const std::string& path) override;

    // posix_file_changes.cpp: changing, removing, creating.
    std::error_code SetWritable(DirHandle dir, const char* name, const EntryStat& expected,
                                OwnerWrite write) override;
    std::error_code RemoveFile(DirHandle dir, const char* name, const EntryStat& expected,
                               IfReadOnly readOnly) override;
    std::error_code RemoveDirectory(DirHandle dir, const char* name) override;
    std::error_code CreateTextFile(DirHandle dir, const char* name, EntryStat& stat,
                                   std::FILE*& file) override;
    std::error_code OpenOrCreateFolder(const std::string& path, DirHandle& dir) override;
    std::error_code MoveEntry(DirHandle from, const char* name, const EntryStat& expected,
                              DirHandle to, const char* newName) override;
    std::error_code OpenOwnFolder(DirHandle dir, const char* name, IfMissing missing,
                                  Privacy privacy, DirHandle& folder) override;
    std::error_code MakeFolder(DirHandle dir, const char* name) override;
    std::error_code CreateNewFile(DirHandle dir, const char* name,
                                  std::string_view content) override;

    // posix_places.cpp: the drive and the user's places.
    std::vector<FileId> FilesInUse(const std::function<bool()>& cancelled) override;
    std::string RunningSystemRoot() override { return "/"; }
    std::error_code QuerySpace(const std::string& path, DriveSpace& space) override;
    std::vector<std::string> DriveTrashFolders() override;
    std::string HomeTrashBeneath(DirHandle root) override;
    std::string UserStateFolder() override;
    std::string HomeFolder() override { return UserHomeFolder(); }

  private:
    // What ReadFile does with a file longer than its limit.
    enum class Longer { Fails, Cut };
    std::error_code Read(DirHandle dir, const char* relative, std::size_t limit, Longer longer,
                         std::string& content);
    std::error_code OpenPiece(int base, const char* path, UniqueFd& fd);
    std::error_code OpenByComponents(int base, const char* path, UniqueFd& fd);

    std::atomic<bool> haveOpenat2_;
    const uid_t euid_ = ::geteuid();
};

}  // namespace sweepkin::posix
