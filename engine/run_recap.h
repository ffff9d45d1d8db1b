// The words of a run before it starts: what the process page states above its Clean
// button, so that nobody removes anything without seeing the drive, the kinds, the
// level and where the entries go, and the cleaning-mode page's name for each level.
#pragma once

#include <string>

#include "engine/run_options.h"

namespace sweepkin {

// The level in a few words ("list only, remove nothing", ...), in the user's
// language; a level outside 0 to 3 is named as the nearer bound.
std::string LevelInWords(int level);

// Two lines: the drive and the kinds; the level in words, to the trash or removed,
// the default locations, and how many keep patterns apply.
std::string FormatRunRecap(const CleanOptions& options);

}  // namespace sweepkin
