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
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace sweepkin {

// What separates the folders of a path the engine builds and shows.
#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// Attribute bits as the handlers see them, numbered as on Windows.
inline constexpr std::uint32_t kAttrReadOnly = 0x01;
inline constexpr std::uint32_t kAttrHidden = 0x02;
inline constexpr std::uint32_t kAttrSystem = 0x04;
inline constexpr std::uint32_t kAttrDirectory = 0x10;
inline constexpr std::uint32_t kAttrArchive = 0x20;

// An open directory. On POSIX the value is a file descriptor, on Windows a HANDLE.
struct DirHandle {
    std::intptr_t value = -1;
    bool IsOpen() const { return value >= 0; }
};

enum class EntryType : std::uint8_t { File, Directory, Symlink, Special };

// What one lstat-like call tells about an entry.
struct EntryStat {
    static constexpr std::uint64_t kNoMount = ~std::uint64_t{0};

    EntryType type = EntryType::File;
    bool readOnly = false;      // the owner may not write it
    bool mountPoint = false;    // the root of another mounted file system
    bool ownedByUser = false;   // belongs to the user running the program
    std::int64_t size = 0;      // bytes, never following a link
    std::int64_t modified = 0;  // seconds since 1970
    // When the entry itself last changed (its content, name, links or mode), seconds
    // since 1970: an archive unpacked today keeps old modification times, not this.
    std::int64_t changed = 0;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    // The mount that holds the entry (Linux's mount ID, the volume serial number on
    // Windows); kNoMount where the system gave none.
    std::uint64_t mount = kNoMount;
    std::uint64_t links = 1;  // names the inode has; a second name may lie anywhere
    // The hidden, system and archive bits where the system keeps them (Windows); 0
    // where it keeps none.
    std::uint32_t otherAttributes = 0;
};

// Whether `error` says the entry is not there (any more).
inline bool Gone(std::error_code error) {
    return error == std::errc::no_such_file_or_directory;
}

inline bool SameFile(const EntryStat& a, const EntryStat& b) {
    return a.device == b.device && a.inode == b.inode;
}

// A file's identity on the system, as EntryStat's device and inode give it.
struct FileId {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    auto operator<=>(const FileId&) const = default;
};

// Whether `entry` lies on the same file system as `root`: the same mount, told by
// the mount IDs where both have one, by the devices otherwise. Stacked file systems
// (overlayfs) give their files the device of the layer beneath, so a device tells
// nothing about a file there. A folder always shows its own file system's device: one
// with a device other than the root's is the root of another file system (a btrfs
// subvolume) even on the same mount.
inline bool SameMount(const EntryStat& entry, const EntryStat& root) {
    if (entry.mount == EntryStat::kNoMount || root.mount == EntryStat::kNoMount)
        return entry.device == root.device;
    return entry.mount == root.mount &&
           (entry.type != EntryType::Directory || entry.device == root.device);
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
    std::error_code error;  // why the listing failed, after ListStep::Failed
};

enum class ListStep { Entry, End, Failed };

// The choices of the calls that change or remove entries, named so that a call reads
// without its declaration: whether the owner may write an entry, whether a read-only
// file may go, what to do with a folder that is missing, and whether a folder must
// be closed to everyone but its owner.
enum class OwnerWrite { Denied, Allowed };
enum class IfReadOnly { Refuse, Remove };
enum class IfMissing { Fail, Create };
enum class Privacy { Any, OwnerOnly };

// Why the engine itself refused to touch an entry, beside the system's own errors.
enum class Refusal {
    Changed = 1,   // no longer the entry that was listed
    ReadOnly,      // the owner may not write it
    SecondName,    // the inode has more names than this one
    NotOwned,      // it belongs to another user
    NotPlainFile,  // a link, a folder or a special file where a file was wanted
    OutsideDrive,  // a path that does not lie beneath the drive's root
    NotSelected,   // no longer of a kind the run selects
    Kept,          // on the keep list
    NotFolder,     // a link or something else where a folder of the user's own was wanted
    OpenToOthers,  // a private folder that others may enter
    NotOwnTrash,   // a folder other than the user's own trash of the drive
    InUse,         // a running program holds it open
    IntoTrash,     // a place inside a trash folder, where nothing is put back
    System,        // belongs to the installed system
    NotRecycled,   // the Recycle Bin would delete it outright, not keep it
    ToolRecord,    // a tool in the user's home records it as its own
};
std::error_code make_error_code(Refusal refusal);

}  // namespace sweepkin

template <>
struct std::is_error_code_enum<sweepkin::Refusal> : std::true_type {};

namespace sweepkin {

// The system's own wastebasket of one drive (Windows' Recycle Bin), which a run to the
// trash uses in place of a trash folder of the engine's own: the system keeps where
// each entry came from and puts it back itself. It lives on the thread that opened it.
class RecycleBin {
  public:
    virtual ~RecycleBin() = default;
    // Moves `name` in `dir` into the bin if it is still `expected` (the same file, with the
    // same size and modification time, and no link: Refusal::Changed, NotPlainFile),
    // never deleting it outright (Refusal::NotRecycled); `recycledAs` gets where it went.
    virtual std::error_code Recycle(DirHandle dir, const char* name, const EntryStat& expected,
                                    std::string& recycledAs) = 0;
};

// Every call that can fail returns its cause; an empty std::error_code is success.
class FileSystem {
  public:
    virtual ~FileSystem() = default;

    // Whether two threads may call it at once (a walk reads ahead only then).
    virtual bool UsableFromTwoThreads() const { return false; }

    // Opens a directory named by the user (a drive, a TEMP folder): the path is taken
    // as the user wrote it, links and all. Fills `stat` for the directory itself.
    virtual std::error_code OpenRoot(const std::string& path, DirHandle& dir, EntryStat& stat) = 0;

    // Opens `relative` ("" for the root itself) beneath `root`: no component may be a
    // symbolic link, ".." may not climb out, and no mount point may be crossed. The
    // path has no length limit.
    virtual std::error_code OpenBeneath(DirHandle root, const char* relative, DirHandle& dir) = 0;

    virtual void Close(DirHandle dir) = 0;

    // Yields the next name of `dir` ("." and ".." included, as the system lists them).
    // The name stays valid until the next call with the same batch. After Failed,
    // batch.error says why.
    virtual ListStep NextName(DirHandle dir, DirBatch& batch, std::string_view& name) = 0;

    // lstat of `name` (NUL-terminated) in `dir`.
    virtual std::error_code Stat(DirHandle dir, const char* name, EntryStat& stat) = 0;

    // Gives the owner write permission to `name` or takes it away again, if it is still the entry
    // `expected`, not a symbolic link, and has no second name: the mode belongs to the inode, so a
    // change through one name would show through every other.
    virtual std::error_code SetWritable(DirHandle dir, const char* name, const EntryStat& expected,
                                        OwnerWrite write) = 0;

    // Gives `name` exactly the attribute bits `attributes` of kAttrReadOnly,
    // kAttrHidden, kAttrSystem and kAttrArchive, on the same conditions as
    // SetWritable. Where read-only is the only one the system keeps, that is all it
    // changes.
    virtual std::error_code SetAttributes(DirHandle dir, const char* name,
                                          const EntryStat& expected, std::uint32_t attributes) {
        return SetWritable(
            dir, name, expected,
            (attributes & kAttrReadOnly) == 0 ? OwnerWrite::Allowed : OwnerWrite::Denied);
    }

    // The attribute bits of kAttrReadOnly, kAttrHidden, kAttrSystem and kAttrArchive
    // that a run clears on an entry before it removes it, as far as its level allows:
    // every one on Windows, whose levels clear them as their first step; none where
    // removing a name asks nothing of the entry's own mode (POSIX), so that a run cut
    // short between the steps never leaves an entry it chose more open than it was.
    virtual std::uint32_t AttributesClearedForRemoval() const { return 0; }

    // Removes `name` as a file. Refuses a directory and an entry that is no longer
    // `expected`; refuses a read-only entry unless told to remove it.
    virtual std::error_code RemoveFile(DirHandle dir, const char* name, const EntryStat& expected,
                                       IfReadOnly readOnly) = 0;

    // Removes `name` if it is an empty directory.
    virtual std::error_code RemoveDirectory(DirHandle dir, const char* name) = 0;

    // Creates or empties the file `name` in `dir` for writing, readable by its owner
    // alone: refuses a symbolic link, anything but a plain file with one link, and a
    // file that belongs to someone else. Fills `stat` for the file.
    virtual std::error_code CreateTextFile(DirHandle dir, const char* name, EntryStat& stat,
                                           std::FILE*& file) = 0;

    // Opens (creating with its parents if needed) a folder owned by the user.
    virtual std::error_code OpenOrCreateFolder(const std::string& path, DirHandle& dir) = 0;

    // The calls of a run that moves entries into the trash, and of putting them back.
    // The defaults say the system cannot (errc::operation_not_supported).
    //
    // Moves `name` in `from` to `newName` in `to` by a rename: never a copy, never over
    // an existing name (errc::file_exists), never across file systems
    // (errc::cross_device_link, as the system says it). Refuses (Refusal::Changed) when
    // `name` is no longer the entry `expected`. The entry keeps its inode, content,
    // mode and times. A link is moved as the link itself.
    virtual std::error_code MoveEntry(DirHandle from, const char* name, const EntryStat& expected,
                                      DirHandle to, const char* newName);
    // Opens the folder `name` in `dir` as a folder of the user's own, making it first
    // (owner only: rwx------) when it is missing and `missing` says to create it. Refuses a link or
    // anything but a folder (Refusal::NotFolder), a folder of another user
    // (Refusal::NotOwned) and, for Privacy::OwnerOnly, one whose permissions are not
    // exactly rwx------ (Refusal::OpenToOthers).
    virtual std::error_code OpenOwnFolder(DirHandle dir, const char* name, IfMissing missing,
                                          Privacy privacy, DirHandle& folder);
    // Makes the folder `name` in `dir` with the usual permissions (rwxrwxrwx less the
    // process's mask); errc::file_exists when the name is taken.
    virtual std::error_code MakeFolder(DirHandle dir, const char* name);
    // Creates the file `name` in `dir`, which must not exist yet (errc::file_exists;
    // a link in its place counts as existing), readable and writable by its owner
    // alone, and writes `content` into it. A file left part-written is removed.
    virtual std::error_code CreateNewFile(DirHandle dir, const char* name,
                                          std::string_view content);
    // What running programs use, as far as the user may see them, in no particular
    // order: the plain files they hold open, map into memory (libraries among them),
    // run as their program or hold a lock on, and the folders they work in or see as
    // their root. Where the system itself refuses to remove what is in use (Windows),
    // or cannot tell, none. It gives up, with what it found so far, once `cancelled`
    // says so.
    virtual std::vector<FileId> FilesInUse(const std::function<bool()>& cancelled) {
        (void)cancelled;
        return {};
    }
    // The system's own wastebasket for the drive whose root is `rootPath`, where a run
    // to the trash moves entries; errc::operation_not_supported where the system has
    // none (the engine keeps a freedesktop trash there), else why the drive's cannot
    // take entries.
    virtual std::error_code OpenRecycleBin(const std::string& rootPath,
                                           std::unique_ptr<RecycleBin>& bin);
    // Whether runs to the trash go to the system's wastebasket, as above.
    virtual bool HasRecycleBin() const { return false; }
    // Reading what an installed system records of itself (its package lists) and what
    // a trash records of its entries. The defaults say the system cannot
    // (errc::operation_not_supported).
    //
    // The root of the running system ("/"); empty where the system guards its own
    // files.
    virtual std::string RunningSystemRoot() { return {}; }
    // The path of the open folder `dir`, every link resolved.
    virtual std::error_code RealPathOf(DirHandle dir, std::string& path);
    // The other paths by which the system reaches the open folder `dir`, each checked
    // to lead to that very folder: where a bind mount shows a folder of a file system
    // that is mounted elsewhere too. None where the system cannot tell.
    virtual std::vector<std::string> OtherPathsOf(DirHandle) { return {}; }
    // Appends to `names` the names in the folder `relative` beneath `dir` ("" for `dir`
    // itself), each followed by a NUL, "." and ".." left out. The folder is reached as
    // OpenBeneath reaches one.
    virtual std::error_code ListNames(DirHandle dir, const char* relative, std::string& names);
    // Replaces `content` with the content of the plain file `relative` beneath `dir`:
    // its folder is reached as OpenBeneath reaches one, the file itself is no link
    // (Refusal::NotPlainFile for a link or anything but a plain file) and holds at
    // most `limit` bytes (errc::file_too_large).
    virtual std::error_code ReadFile(DirHandle dir, const char* relative, std::size_t limit,
                                     std::string& content);
    // As ReadFile, but a longer file is no failure: `content` holds its first `limit`
    // bytes.
    virtual std::error_code ReadFileStart(DirHandle dir, const char* relative, std::size_t limit,
                                          std::string& content);
    // Examines the entry the absolute `path` names, never following a link at its end;
    // a path of another program's choosing (a thumbnail's original) is only examined.
    virtual std::error_code StatPath(const std::string& path, EntryStat& stat);
    // The absolute `path`, its links resolved, relative to the open folder `root` when
    // it lies beneath it ("" for `root` itself); nullopt when it does not, or cannot be
    // resolved. The result is for OpenBeneath.
    virtual std::optional<std::string> PathBeneath(DirHandle root, const std::string& path);

    // Space of the file system that holds `path`.
    virtual std::error_code QuerySpace(const std::string& path, DriveSpace& space) = 0;

    // Where the system keeps things for the user running the program:
    // the trash folders at the root of a drive, relative to that root, the user's own
    // last (a run to the trash moves entries there: it holds no one else's);
    virtual std::vector<std::string> DriveTrashFolders() = 0;
    // the user's own trash folder relative to the directory `root` when it lies
    // beneath it, empty when it does not or there is none. The user's data folder is
    // taken as the user set it, links resolved; the rest is for OpenBeneath;
    virtual std::string HomeTrashBeneath(DirHandle root) = 0;
    // the folder for files the program keeps for the user (a report log that
    // could not go to the drive's root), empty when there is none;
    virtual std::string UserStateFolder() = 0;
    // the user's home folder, empty when there is none.
    virtual std::string HomeFolder() = 0;
};

// An open directory handle that closes itself.
class OpenDir {
  public:
    OpenDir() = default;
    OpenDir(FileSystem& fs, DirHandle dir) : fs_(&fs), dir_(dir) {}
    ~OpenDir() { Reset(); }
    OpenDir(OpenDir&& other) noexcept : fs_(other.fs_), dir_(other.dir_) { other.dir_ = {}; }
    OpenDir& operator=(OpenDir&& other) noexcept {
        if (this != &other) {
            Reset();
            fs_ = other.fs_;
            dir_ = other.dir_;
            other.dir_ = {};
        }
        return *this;
    }
    OpenDir(const OpenDir&) = delete;
    OpenDir& operator=(const OpenDir&) = delete;

    DirHandle Get() const { return dir_; }
    bool IsOpen() const { return dir_.IsOpen(); }
    void Reset() {
        if (fs_ != nullptr && dir_.IsOpen()) fs_->Close(dir_);
        dir_ = {};
    }

  private:
    FileSystem* fs_ = nullptr;
    DirHandle dir_;
};

// The user's folders as the XDG rules name them: the value of `variable` when it is
// an absolute path, else the home folder followed by `fallbackUnderHome`
// ("/.config"); empty when there is no home folder either.
std::string UserFolder(const char* variable, const char* fallbackUnderHome);

// $HOME when it is absolute, else the user's entry in the password database; empty
// when neither names a folder.
std::string UserHomeFolder();

// Makes `path` and any missing folder above it (mode 0700 for new ones), following
// links as a path does; fine when it is already a folder.
std::error_code MakeFolders(const std::string& path);

// Whether `path` names a folder without regard to the current one: "/x" on POSIX,
// "C:\\x" or "\\\\server\\share" on Windows.
bool IsAbsolutePath(std::string_view path);

// The top of the folder tree that holds the absolute `path`: "/" on POSIX, the
// drive's root ("C:\\") on Windows.
std::string TopFolderOf(std::string_view path);

// The value of an environment variable, empty when it is unset; on Windows the name
// is matched without regard to case and the value comes as UTF-8.
std::string EnvironmentValue(const char* name);

// The system's implementation (POSIX or Win32); one instance serves the whole
// program.
FileSystem& SystemFileSystem();

}  // namespace sweepkin
