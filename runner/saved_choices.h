// The choices the wizard saved in the settings file, as sweepkin-run starts from
// them. Only read: the runner never writes the settings file.
#pragma once

#include "engine/run_state.h"
#include "shell/drive_list.h"

namespace sweepkin {

// The drive is the entry at the saved index of the drive list, empty when no index
// was saved or it is outside the list; every other choice reads with the wizard's
// default.
OptionValues LoadSavedChoices(const DriveSources& sources);

}  // namespace sweepkin
