// SystemFiles: what of the folders a run walks belongs to an installed system, learnt
// afresh for each run. A run never selects it, at any level.
//
// Two systems count: the running one (FileSystem::RunningSystemRoot, "/"), whatever
// folder the drive is, and one whose root is the drive itself (it holds
// etc/os-release or usr/lib/os-release), so that a system mounted elsewhere is
// guarded too. Of each, everything in its etc/, boot/, usr/ and var/lib/ is the
// system's (those folders are not even entered), and so is every path its package
// manager records as installed: dpkg's var/lib/dpkg/info/*.list and diversions,
// pacman's var/lib/pacman/local/*/files. rpm keeps its records in a database of its
// own that is not read here; the files it installs lie in those four folders.
//
// A recorded folder (dpkg records /home, /tmp, /var/log) is itself never selected,
// but what lies in it is judged entry by entry. Only the recorded paths beneath the
// folders the run walks are kept, outside the four folders, in one buffer, so a
// lookup of a folder's path and a name costs a binary search and no allocation.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/file_system.h"
#include "engine/walk.h"

namespace sweepkin {

class SystemFiles {
  public:
    using Place = WalkedFolder;
    // A record that could not be read, and why.
    struct Unread {
        std::string path;
        std::error_code cause;
    };

    SystemFiles();
    ~SystemFiles();
    SystemFiles(const SystemFiles&) = delete;
    SystemFiles& operator=(const SystemFiles&) = delete;

    // Learns which paths beneath `places` belong to the running system or to a system
    // whose root is the first place (the drive). Records that cannot be read are
    // returned; a system without a package manager's records is no failure. Gives up
    // between two records once `cancelled` says so: what it holds then keeps too
    // little, and a run must not go on. FindSystems and then ReadRecords.
    std::vector<Unread> Load(
        FileSystem& fs, const std::vector<Place>& places,
        const std::function<bool()>& cancelled = [] { return false; });

    // The quick half of Load: which systems the places hold and where their four
    // folders lie. InSystemFolder and IsSystemFolder answer from here on, and stay
    // as they are while ReadRecords runs, so another thread may ask them meanwhile.
    // The handles of `places` must stay open until ReadRecords has returned.
    std::vector<Unread> FindSystems(FileSystem& fs, const std::vector<Place>& places);
    // The costly half: reads the package records of the systems FindSystems found.
    std::vector<Unread> ReadRecords(
        FileSystem& fs, const std::function<bool()>& cancelled = [] { return false; });

    // Whether `directory` + `name` is one of a system's folders etc, boot, usr and
    // var/lib, or lies in one: never selected, never entered.
    bool InSystemFolder(std::string_view directory, std::string_view name) const;

    // Whether `stat` is that of one of those folders, whatever path reached it.
    bool IsSystemFolder(const EntryStat& stat) const;
    // Both of the above.
    bool InSystemFolder(std::string_view directory, std::string_view name,
                        const EntryStat& stat) const {
        return IsSystemFolder(stat) || InSystemFolder(directory, name);
    }

    // Whether a package manager records `directory` + `name` as installed. Until
    // ReadRecords has returned it answers that none does, on any thread: what asks it
    // before then must not act on the answer (a run asks it then only of its own log,
    // which it never takes).
    bool Recorded(std::string_view directory, std::string_view name) const;

    // How many recorded paths it holds, and their bytes.
    std::size_t RecordedPaths() const { return spans_.size(); }
    std::size_t RecordedBytes() const { return paths_.size(); }

  private:
    // What FindSystems found for ReadRecords to read.
    struct Found;

    struct Span {
        std::uint32_t offset;
        std::uint32_t size;
    };
    std::string_view At(Span span) const { return {paths_.data() + span.offset, span.size}; }

    // The four folders as the walk spells them, without a separator at the end.
    std::vector<std::string> folders_;
    // The identities of the four folders, sorted.
    std::vector<FileId> folderIds_;
    // The recorded paths, as the walk spells them, end to end, and where each lies,
    // sorted by path.
    std::string paths_;
    std::vector<Span> spans_;
    std::unique_ptr<Found> found_;
    // Set once ReadRecords has filled the two above, which stay as they are after.
    std::atomic<bool> recordsRead_{false};
};

}  // namespace sweepkin
