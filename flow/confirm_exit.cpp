/*
 * Asks first and requests termination only on Yes; No changes nothing.
 */
#include "flow/confirm_exit.h"

namespace sweepkin {

bool ConfirmExit(MessageBoxes& boxes, Application& app) {
    if (boxes.Ask(kExitQuestion, kExitTitle) != Answer::Yes) return false;
    app.Terminate();
    return true;
}

}  // namespace sweepkin
