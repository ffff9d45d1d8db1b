// The question behind every page's close box.
#pragma once

#include "shell/message_box.h"
#include "shell/page.h"

namespace sweepkin {

// Asks "Are you sure to exit?"; on Yes requests termination and returns true.
bool ConfirmExit(MessageBoxes& boxes, Application& app);

}  // namespace sweepkin
