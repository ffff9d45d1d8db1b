// The default locations that are no caches (caches.h has those): the user's trash
// folders on the drive, emptied of what went there longer ago than the trash age, and
// the folders TEMP and TMP name, emptied whole. Both take every entry without the
// kinds' selection, through CleanDefaultEntry (entry_handlers.h), and give up at once
// when the user cancels. The main pass passes the trash folders over (TrashFoldersOf):
// only the trash age decides what leaves them.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "engine/entry_handlers.h"

namespace sweepkin {

// When an entry that went to the trash at `deleted` may leave it, by a trash age of
// `days`: nullopt when it may now (an age of 0, a date that cannot be read, or one
// long enough ago), else the moment, in seconds since 1970.
std::optional<std::int64_t> TrashEntryDueAt(std::optional<std::time_t> deleted, int days,
                                            std::time_t now);

// The user's trash folders on the drive as they are now: those of the drive and the
// home trash where it lies beneath the root.
std::vector<EntryStat> TrashFoldersOf(FileSystem& fs, DirHandle root);

// Empties the trash folders of the drive and the user's trash where it lies on the
// drive, by the trash age, in a run to the trash too.
void EmptyTrashFolders(RunContext& context, DirHandle root, const std::string& rootPath);

// Empties the folders TEMP and TMP name (in a run to the trash, into the trash),
// leaving alone, with a note, one that names the drive's root, a top folder or the
// home folder, one kept by the keep list, and in a run to the trash one off the drive.
void CleanTemporaryFolders(RunContext& context, DirHandle root, const std::string& rootPath,
                           const EntryStat& rootStat);

}  // namespace sweepkin
