// WalkTree: visits every entry of a directory tree, depth first and without
// recursion, and hands each one to a handler with the path of the directory that
// holds it. It decides nothing about the entries; the handlers do.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/file_system.h"

namespace sweepkin {

// One directory entry as the walk hands it over; valid during the handler call.
struct FoundEntry {
    std::int64_t size = 0;  // bytes; 0 for a directory
    std::uint32_t attributes = 0;
    std::string_view name;  // the entry's own name, NUL-terminated behind the view
    EntryStat stat;         // the rest of the listing record
    DirHandle directory;    // the directory that listed it: change the entry through it
};

// A folder a run walks or looks beneath: its path as the walk spells it (ending in
// kPathSeparator) and its open handle.
struct WalkedFolder {
    std::string path;
    DirHandle dir;
};

// The attribute bits of an entry with this stat and name.
std::uint32_t AttributesOf(const EntryStat& stat, std::string_view name);

// The pending list holds at most this many directories found but not yet walked.
inline constexpr int kMaxPendingDirs = 4000;

enum class WalkResult {
    Done,      // the whole tree was walked
    ListFull,  // a subdirectory did not fit into the pending list
    NoMemory,  // no memory for a copy of a path
    Stopped,   // the handler answered WalkAnswer::Stop
};

// What the walk could not do for a part of the tree; the walk goes on without it.
enum class WalkFailure {
    Enter,    // a folder could not be opened beneath the root
    List,     // a folder's listing failed part way
    Examine,  // an entry could not be statted
};

// What a handler answers for an entry.
enum class WalkAnswer {
    GoOn,
    Stop,        // the walk ends at once, with WalkResult::Stopped
    SkipFolder,  // the entry is a folder the walk must not enter
};

class WalkHandler {
  public:
    // `directory` ends in kPathSeparator and `directory` + `entry.name` is the entry's full path.
    // A folder is entered only after its own entry was handed over, so nothing
    // beneath a skipped folder is ever opened, listed or statted.
    virtual WalkAnswer operator()(std::string_view directory, const FoundEntry& entry) = 0;

    // `path` is the folder (Enter, List) or the entry (Examine). An entry or folder
    // that is gone by the time the walk reaches it (a handler removed it) is no
    // failure and is not reported.
    virtual void Failed(std::string_view path, WalkFailure what, std::error_code cause) = 0;

    // Whether the folder `name` in `directory`, of this stat, may be read before its
    // own entry is handed over: false wherever a rule that looks only at the folder
    // (its path, its identity) would have the handler answer SkipFolder. The
    // read-ahead asks it on its own thread while the handler works, so it reads
    // only what stays fixed during the walk. A folder it allows and the handler then
    // skips all the same is dropped, never handed over; one it refuses is read only
    // once the handler has answered for it, as every folder is by default.
    virtual bool MayReadAhead(std::string_view directory, std::string_view name,
                              const EntryStat& stat) const {
        (void)directory, (void)name, (void)stat;
        return false;
    }

  protected:
    ~WalkHandler() = default;
};

// Whether a second thread may open, list and stat the folders whose turn comes next
// while the handler works. The handler is still called on the calling thread alone,
// with the same entries in the same order. It reads ahead only where the file system
// is usable from two threads and SWEEPKIN_NO_READAHEAD is unset or empty.
enum class ReadAhead { Allowed, Off };

// Walks the directory `rootPath` (it ends in kPathSeparator), opened by the user's path. A root
// that does not exist is walked like an empty one; one that cannot be opened is
// reported to the handler.
WalkResult WalkTree(FileSystem& fs, std::string_view rootPath, WalkHandler& handler,
                    ReadAhead readAhead = ReadAhead::Allowed);

// Walks an already open root; `rootPath` is its path for the handler's eyes only.
WalkResult WalkTree(FileSystem& fs, DirHandle root, std::string_view rootPath, WalkHandler& handler,
                    ReadAhead readAhead = ReadAhead::Allowed);

}  // namespace sweepkin
