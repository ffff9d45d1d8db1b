// The program's message boxes, behind one small interface: the wizard shows them with
// Qt, tests answer them from a script. Every box is modal and blocks only its caller.
// Callers pass texts in the user's language; the fixed texts of this layer (the titles
// and the exit question), marked with SWEEPKIN_TEXT in the context "MessageBoxes", are
// translated by the box that shows them, since this layer stands on nothing that could.
#pragma once

#include <exception>
#include <string_view>

// As in engine/translate.h: marks a text for lupdate and leaves it as it is.
#ifndef SWEEPKIN_TEXT
#define SWEEPKIN_TEXT(context, text) text
#endif

namespace sweepkin {

enum class Answer { Yes, No };

// The titles of the program's own boxes.
inline constexpr std::string_view kExitTitle = SWEEPKIN_TEXT("MessageBoxes", "Sweepkin - Exit -");
inline constexpr std::string_view kWarningTitle =
    SWEEPKIN_TEXT("MessageBoxes", "Sweepkin - Warning -");
inline constexpr std::string_view kErrorTitle = SWEEPKIN_TEXT("MessageBoxes", "Sweepkin - Error -");
inline constexpr std::string_view kCancelTitle =
    SWEEPKIN_TEXT("MessageBoxes", "Sweepkin - Cancel -");
inline constexpr std::string_view kExitQuestion =
    SWEEPKIN_TEXT("MessageBoxes", "Are you sure to exit?");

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
