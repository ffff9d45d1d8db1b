// The Qt side of the shell's platform interfaces: message boxes as QMessageBox and
// termination as a posted exit of the event loop.
#pragma once

#include "flow/message_box.h"
#include "flow/page.h"

namespace sweepkin {

class QtMessageBoxes final : public MessageBoxes {
  public:
    Answer Ask(std::string_view text, std::string_view title) override;
    void Notify(std::string_view text, std::string_view title) override;
    void ShowError(std::string_view text, std::string_view title) override;
};

class QtApplication final : public Application {
  public:
    void Terminate() override;
};

}  // namespace sweepkin
