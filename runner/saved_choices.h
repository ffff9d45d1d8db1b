// The drive the wizard saved, as sweepkin-run takes it: checked against today's drive
// list. The other choices go to the run as they are (RunValues in config/choices.h).
// Only read: the runner never writes the settings file.
#pragma once

#include <span>
#include <string>

#include "config/choices.h"
#include "config/drive_list.h"

namespace sweepkin {

struct SavedDrive {
    std::string drive;  // the mount point to clean; empty when refused
    std::string error;  // one line saying why there is no drive; empty when found
};

// The drive the wizard saved: the entry at the saved index of today's drive list,
// taken only when its mount point is still the one saved beside the index. A new
// mount that sorts earlier shifts the index onto another file system, and a drive
// saved without its mount point (by an older wizard) cannot be checked: both are
// refused rather than guessed.
SavedDrive ResolveSavedDrive(const DriveChoice& choice, std::span<const DriveEntry> drives);
// The same against the drive list that `sources` give today.
SavedDrive ResolveSavedDrive(const DriveChoice& choice, const DriveSources& sources);

}  // namespace sweepkin
