// ToolRecords: what the tools in a user's home record or mark as theirs, so that a
// run never selects it, at any level, as SystemFiles keeps the installed system:
//
//   version control   a file a git repository's index names (git_index.h), and
//                     everything in a repository that cannot be read;
//   package managers  a Python distribution's files as its RECORD (or installed-
//                     files.txt, or top_level.txt) names them, its .dist-info or
//                     .egg-info folder whole, a venv (pyvenv.cfg) whole but for its
//                     __pycache__; a node_modules that npm, pnpm or yarn marks as
//                     theirs whole, and the workspace folders npm's lockfile names
//                     (package_records.h);
//   databases         every file of a folder holding a LevelDB or RocksDB store
//                     (CURRENT beside a MANIFEST-*), an SQLite database's -journal,
//                     -wal and -shm beside it;
//   application state an empty file in the user's configuration, data, state or
//                     cache folder (elsewhere the empty-file rule applies).
//
// The walk hands every entry to Note first: the markers these tools leave (.git,
// pyvenv.cfg, *.dist-info, node_modules) are remembered for the folder that holds
// them while the walk is beneath it, which costs nothing for a folder without one.
// Only for an entry the run would take does Keeps read a record, once per folder
// that holds markers, and the folder of the entry itself is asked for its markers
// once, since the walk may not have handed them yet. A record that cannot be read
// keeps all it could have named, and is reported.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/file_system.h"
#include "engine/walk.h"

namespace sweepkin {

// Which record keeps an entry.
enum class ToolRecord : std::uint8_t {
    None,
    VersionControl,
    PackageManager,
    Database,
    ApplicationState,
    Undecided,  // a record that would say could not be read: kept all the same
};

// Whether the walk handed over every folder from a place down to the entry's own
// folder (the main pass, the default pass), or the entry was looked up alone (a plan).
enum class Reached { ByWalk, Alone };

class ToolRecords {
  public:
    // Its handle stays open while the run lasts.
    using Place = WalkedFolder;
    // A record that could not be read, and why: what it would have named is kept.
    struct Unread {
        std::string path;
        std::error_code cause;
    };

    ToolRecords();
    ~ToolRecords();
    ToolRecords(const ToolRecords&) = delete;
    ToolRecords& operator=(const ToolRecords&) = delete;

    // Learns the user's state folders as they lie beneath or above `places`, and the
    // markers in the folders above each place.
    void Load(FileSystem& fs, const std::vector<Place>& places);

    // Every entry the walk hands over, before a handler judges it.
    void Note(std::string_view directory, const FoundEntry& entry);

    // The record that keeps `entry` in `directory`, which the run would otherwise
    // take; `onlyAsEmpty`: no rule but the empty-file rule selects it.
    ToolRecord Keeps(std::string_view directory, const FoundEntry& entry, bool onlyAsEmpty,
                     Reached reached);

    // The records that could not be read so far, each once.
    const std::vector<Unread>& Unreadable() const { return unread_; }

  private:
    struct Folder;

    Folder& FolderAt(std::string_view path);
    void NoteName(std::string_view directory, std::string_view name, const EntryStat& stat);
    enum class Listing { Whole, WhereNeeded };
    void Examine(std::string_view directory, DirHandle dir, Listing listing);
    void ExamineFromPlace(std::string_view directory, Reached reached);
    std::error_code OpenFolder(std::string_view path, OpenDir& dir);
    void LoadRecords(Folder& folder);
    void LoadGit(Folder& folder, DirHandle dir);
    void LoadPython(Folder& folder, DirHandle dir);
    void LoadNpm(Folder& folder, DirHandle dir);
    void Unreadable(std::string path, std::error_code cause);
    ToolRecord Judge(const Folder& folder, std::string_view path, bool isFolder,
                     bool& gitJudged) const;

    FileSystem* fs_ = nullptr;
    std::vector<Place> places_;
    // Where an empty file is the state of an application, as the run spells them.
    std::vector<std::string> stateFolders_;
    // The folders with markers on the way to the folder the walk is in, outermost
    // first.
    std::vector<std::unique_ptr<Folder>> chain_;
    // The folder whose own names were listed last, and the deepest folder whose
    // every ancestor beneath a place was listed (for entries looked up alone).
    std::string examined_;
    std::string examinedDown_;
    std::vector<Unread> unread_;
    std::string joined_;
    std::string names_;  // a folder's names as Examine and LoadPython list them
};

}  // namespace sweepkin
