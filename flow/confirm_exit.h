// The question behind every page's close box.
#pragma once

#include "flow/message_box.h"
#include "flow/page.h"

namespace sweepkin {

// Asks "Are you sure to exit?"; on Yes requests termination and returns true.
bool ConfirmExit(MessageBoxes& boxes, Application& app);

}  // namespace sweepkin
