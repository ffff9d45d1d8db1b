// The operating-system calls the engine makes, behind one narrow interface, so that
// the walk, the handlers and the run never name a POSIX or Win32 function.
//
// Every directory is reached through a handle opened beneath the root of the walk,
// and every entry is statted, changed and removed relative to the handle of the
// directory that listed it, never by its full path. That keeps a folder swapped for
// a symbolic link between the listing and the removal from sending a removal
// elsewhere. Failures come back as values; nothing here throws.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace sweepkin {

// An open directory. On POSIX the value is a file descriptor.
struct DirHandle {
    std::intptr_t value = -1;
    bool IsOpen() const { return value >= 0; }
};

enum class EntryType : std::uint8_t { File, Directory, Symlink, Special };

// What one lstat-like call tells about an entry.
struct EntryStat {
    EntryType type = EntryType::File;
    bool readOnly = false;      // the owner may not write it
    bool mountPoint = false;    // the root of another mounted file system
    std::int64_t size = 0;      // bytes, never following a link
    std::int64_t modified = 0;  // seconds since 1970
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
};

inline bool SameFile(const EntryStat& a, const EntryStat& b) {
    return a.device == b.device && a.inode == b.inode;
}

// Sizes of a file system, in KBytes.
struct DriveSpace {
    std::int64_t totalKBytes = 0;
    std::int64_t usedKBytes = 0;
    std::int64_t freeKBytes = 0;
};

// The listing buffer of one directory; owned by the caller so a walk reuses one.
struct DirBatch {
    std::vector<char> buffer;
    std::size_t filled = 0;
    std::size_t offset = 0;
};

enum class ListStep { Entry, End, Failed };

class FileSystem {
  public:
    virtual ~FileSystem() = default;

    // Opens a directory named by the user (a drive, a TEMP folder): the path is taken
    // as the user wrote it, links and all. Fills `stat` for the directory itself.
    virtual bool OpenRoot(const std::string& path, DirHandle& dir, EntryStat& stat) = 0;

    // Opens `relative` ("" for the root itself) beneath `root`: no component may be a
    // symbolic link, ".." may not climb out, and no mount point may be crossed.
    virtual bool OpenBeneath(DirHandle root, const char* relative, DirHandle& dir) = 0;

    virtual void Close(DirHandle dir) = 0;

    // Yields the next name of `dir` ("." and ".." included, as the system lists them).
    // The name stays valid until the next call with the same batch.
    virtual ListStep NextName(DirHandle dir, DirBatch& batch, std::string_view& name) = 0;

    // lstat of `name` (NUL-terminated) in `dir`.
    virtual bool Stat(DirHandle dir, const char* name, EntryStat& stat) = 0;

    // Gives the owner write permission to `name`, if it is still the entry `expected`
    // and not a symbolic link.
    virtual bool MakeWritable(DirHandle dir, const char* name, const EntryStat& expected) = 0;

    // Removes `name` as a file. Refuses a directory, a read-only entry and an entry
    // that is no longer `expected`.
    virtual bool RemoveFile(DirHandle dir, const char* name, const EntryStat& expected) = 0;

    // Removes `name` if it is an empty directory.
    virtual bool RemoveDirectory(DirHandle dir, const char* name) = 0;

    // Creates or empties the file `name` in `dir` for writing: refuses a symbolic
    // link and anything but a plain file with one link. Fills `stat` for the file.
    virtual std::FILE* CreateTextFile(DirHandle dir, const char* name, EntryStat& stat) = 0;

    // Opens (creating with its parents if needed) a folder owned by the user.
    virtual bool OpenOrCreateFolder(const std::string& path, DirHandle& dir) = 0;

    // Space of the file system that holds `path`.
    virtual bool QuerySpace(const std::string& path, DriveSpace& space) = 0;

    // Where the system keeps things for the user running the program:
    // the trash folders at the root of a drive, relative to that root;
    virtual std::vector<std::string> DriveTrashFolders() = 0;
    // the user's own trash folder, empty when there is none;
    virtual std::string HomeTrashFolder() = 0;
    // the folder for files the program keeps for the user (a report log that
    // could not go to the drive's root), empty when there is none.
    virtual std::string UserStateFolder() = 0;
};

// The POSIX implementation; one instance serves the whole program.
FileSystem& SystemFileSystem();

}  // namespace sweepkin
