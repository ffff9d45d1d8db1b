// The files that running programs hold open as a run begins. Such a file is never
// removed: it frees nothing while it is open, and the program loses what it goes on
// writing (an active log). Taken once, before the run, as FileSystem::FilesInUse tells
// it; looked up per entry without allocating.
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

    // Only plain files count: a folder a program has open can still be emptied.
    bool Holds(const EntryStat& stat) const {
        return stat.type == EntryType::File &&
               std::binary_search(files_.begin(), files_.end(), FileId{stat.device, stat.inode});
    }

  private:
    std::vector<FileId> files_;
};

}  // namespace sweepkin
