// The program's message boxes, behind one small interface: the wizard shows them with
// Qt, tests answer them from a script. Every box is modal and blocks only its caller.
#pragma once

#include <exception>
#include <string_view>

namespace sweepkin {

enum class Answer { Yes, No };

// The titles of the program's own boxes.
inline constexpr std::string_view kExitTitle = "Sweepkin - Exit -";
inline constexpr std::string_view kWarningTitle = "Sweepkin - Warning -";
inline constexpr std::string_view kErrorTitle = "Sweepkin - Error -";
inline constexpr std::string_view kCancelTitle = "Sweepkin - Cancel -";

class MessageBoxes {
  public:
    virtual ~MessageBoxes() = default;

    // Question icon, Yes and No, Yes the default. Closing the box in any other way
    // answers No.
    virtual Answer Ask(std::string_view text, std::string_view title) = 0;
    // Information icon and OK.
    virtual void Notify(std::string_view text, std::string_view title) = 0;
    // Error icon and OK: the box for an error that stopped a handler.
    virtual void ShowError(std::string_view text, std::string_view title) = 0;
};

// The error box for an exception that stopped a handler: its message and a full stop,
// under the program's title.
void ShowException(MessageBoxes& boxes, const std::exception& error);

}  // namespace sweepkin
