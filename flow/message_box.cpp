/*
 * Builds the error text from what(), so "disk full" shows as "disk full.".
 */
#include "flow/message_box.h"

#include <string>

namespace sweepkin {

void ShowException(MessageBoxes& boxes, const std::exception& error) {
    boxes.ShowError(std::string(error.what()) + ".", "Sweepkin");
}

}  // namespace sweepkin
