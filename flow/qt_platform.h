// The Qt side of the flow's platform interfaces: message boxes as QMessageBox and
// termination as a posted exit of the event loop; and the one conversion of the
// program's UTF-8 text into Qt's.
#pragma once

#include <QString>
#include <string_view>

#include "flow/message_box.h"
#include "flow/page.h"

namespace sweepkin {

inline QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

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
