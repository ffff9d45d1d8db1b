// The trash of a drive, as the FreeDesktop trash specification lays it out and as
// file managers read it: a trash folder holding files/NAME, the entry itself, and
// info/NAME.trashinfo, which says where it came from and when it went:
//
//   [Trash Info]
//   Path=build/old%20copy.tmp
//   DeletionDate=2026-12-13T14:30:00
//
// A run that moves entries to the trash instead of removing them uses the trash of
// the user running it: the home trash ($XDG_DATA_HOME/Trash) when it lies beneath
// the drive's root on the drive's own file system, else ROOT/.Trash-UID, which holds
// paths relative to ROOT. Entries go by a rename from the folder that listed them,
// so nothing is copied and nothing crosses a file system; RestoreFromTrash puts them
// back the same way.
//
// Where the system keeps a wastebasket of its own (Windows' Recycle Bin), a run to
// the trash moves entries there instead (FileSystem::OpenRecycleBin), after the same
// checks; the system then keeps what went and puts it back itself.
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/file_system.h"

namespace sweepkin {

// `path` as an info file's Path= holds it: every byte but letters, digits, "/" and
// "-_.~" as %XX.
std::string EncodeTrashPath(std::string_view path);

// The whole info file of an entry that went from `path` (relative to the folder that
// holds the trash, or absolute for the home trash) at `deleted`, local time.
std::string TrashInfoText(std::string_view path, std::time_t deleted);

// The DeletionDate= of an info file's text, read as local time; nullopt when it has
// none, or none in the form YYYY-MM-DDThh:mm:ss.
std::optional<std::time_t> TrashInfoDeletionDate(std::string_view infoText);

// Windows' Recycle Bin keeps an entry as $RNAME and, beside it, $INAME, which begins
// with a version (1 or 2), the entry's size and the time it went (a FILETIME), eight
// bytes each, little-endian. The time of such a file's `data`; nullopt when it has no
// such beginning.
std::optional<std::time_t> RecycleBinDeletionDate(std::string_view data);
inline constexpr std::string_view kRecycledEntryPrefix = "$R";
inline constexpr std::string_view kRecycledInfoPrefix = "$I";
// A $I file is no longer than this: its header and a path of up to 32,767 UTF-16 units.
inline constexpr std::size_t kLongestRecycledInfo = 28 + 2 * 32768;

// What an entry's name in files/ takes on in info/.
inline constexpr std::string_view kInfoSuffix = ".trashinfo";
// An info file is no longer than this; a longer one is no info file.
inline constexpr std::size_t kLongestTrashInfo = 64 * 1024;

class TrashCan {
  public:
    // Opens the user's trash for the drive open as `root` (its path `rootPath`, ending
    // in "/"), making it and its files and info folders as needed. A drive trash must
    // be a real folder of the user's own that no one else may enter; a planted one
    // that is not is refused, never used or changed. Returns why the trash cannot be
    // used; Path() then names the trash that was refused. Where the system has a
    // Recycle Bin, that of the drive is the trash.
    std::error_code Open(FileSystem& fs, DirHandle root, std::string_view rootPath,
                         const EntryStat& rootStat);

    // The trash folder, without a "/" at its end; for the Recycle Bin, the drive's root.
    const std::string& Path() const { return path_; }
    // Whether the trash is the system's Recycle Bin (opened or refused).
    bool IsRecycleBin() const { return recycleBin_; }
    // Whether `stat` is the trash folder itself: a run never walks or moves it.
    bool Is(const EntryStat& stat) const {
        return open_ && !recycleBin_ && SameFile(stat, identity_);
    }

    // Moves the entry `directory` + `name`, listed in `dir` with `stat`, into the trash
    // under a name of its own there; `trashedAs` gets its path in the trash. The info
    // file is made first, so that the name is taken before the entry arrives.
    std::error_code Move(DirHandle dir, std::string_view directory, std::string_view name,
                         const EntryStat& stat, std::string& trashedAs);

  private:
    FileSystem* fs_ = nullptr;
    bool open_ = false;
    OpenDir top_;
    OpenDir files_;
    OpenDir info_;
    EntryStat identity_;
    std::string path_;
    std::string rootPath_;
    bool relativePaths_ = true;  // a drive trash: Path= relative to the drive's root
    std::string candidate_;
    std::string infoName_;
    bool recycleBin_ = false;
    std::unique_ptr<RecycleBin> bin_;
};

// Whether the folder `name` in `dir` holds nothing: a folder goes to the trash only
// when empty, as a removal would take it only then.
bool IsEmptyFolder(FileSystem& fs, DirHandle dir, const char* name);

// One entry as a trash run's report recorded it.
struct TrashedEntry {
    std::string path;       // where it was
    std::string trashPath;  // TRASH/files/NAME
    std::int64_t size = 0;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t modified = 0;
};

enum class RestoreResult {
    Restored,       // back where it was
    AlreadyBack,    // it was found at its old place already
    NameTaken,      // another entry has its old name: left in the trash
    FolderGone,     // the folder it was in is gone: left in the trash
    Changed,        // the entry in the trash is another one now: left alone
    GoneFromTrash,  // no longer in the trash (emptied, or restored otherwise)
    TrashGone,      // the trash folder it went to is gone, or its files or info folder
    Refused,        // a path that leaves the drive, or a link on the way
    TrashRefused,   // a trash path that leaves the drive or names no trash of the user's
    Failed,         // the system refused (see the cause)
};

// Puts trashed entries of one drive back. Every path is outside input: each must lie
// beneath the drive's root without "." or ".." and is opened beneath it with no link
// on the way, and entries come only out of the user's own trash of that drive (the
// one a run to the trash uses), so that a forged report cannot move anything else; the entry is
// found again beneath its trash folder's handle and must still be the one that went (device, inode,
// size, modification time). Nothing is ever put over an existing name, and a missing folder is made
// again (beneath the root, never through a link) only when `makeFolders`.
class TrashRestorer {
  public:
    TrashRestorer(FileSystem& fs, bool makeFolders) : fs_(fs), makeFolders_(makeFolders) {}

    // Opens the drive the entries came from; `rootPath` ends in "/".
    std::error_code Open(const std::string& rootPath);

    RestoreResult Restore(const TrashedEntry& entry, std::error_code& cause);

  private:
    // Opens the trash folder `relative` (beneath the root) unless it is open already.
    std::error_code OpenTrash(std::string_view relative);
    // Opens the folder `relative` beneath the root, making what is missing when asked.
    std::error_code OpenParent(std::string_view relative, bool make, DirHandle& dir);

    FileSystem& fs_;
    bool makeFolders_;
    OpenDir root_;
    std::string rootPath_;
    std::string trashRelative_;
    std::vector<std::string> ownTrash_;  // relative to the root
    OpenDir files_;
    OpenDir info_;
};

}  // namespace sweepkin
