// What running programs use as a run begins: files held open, mapped, run or locked,
// and folders they work in. Such a file is never removed: it frees nothing while it is
// in use, and the program loses what it goes on writing (an active log) or reading.
// Such a folder stays, while what lies in it is judged as ever. Taken once, before the
// run, as FileSystem::FilesInUse tells it; looked up per entry without allocating.
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/file_system.h"

namespace sweepkin {

class FilesInUse {
  public:
    FilesInUse() = default;
    explicit FilesInUse(std::vector<FileId> files) : files_(std::move(files)) {
        std::sort(files_.begin(), files_.end());
        files_.erase(std::unique(files_.begin(), files_.end()), files_.end());
    }

    // A link's own identity is never what a program uses.
    bool Holds(const EntryStat& stat) const {
        return (stat.type == EntryType::File || stat.type == EntryType::Directory) &&
               std::binary_search(files_.begin(), files_.end(), FileId{stat.device, stat.inode});
    }

  private:
    std::vector<FileId> files_;
};

}  // namespace sweepkin
