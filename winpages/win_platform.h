// The Win32 side of the flow's platform interfaces and of the pages' message loop:
// message boxes as MessageBoxW, termination as a posted quit message, the loop that
// hands each message to its page's dialog manager (Tab, arrows, Enter, Esc and the
// Alt shortcuts), the same pumping for a run on the UI thread, and the conversions
// of the program's UTF-8 text at the Win32 boundary.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "flow/message_box.h"
#include "flow/page.h"

namespace sweepkin {

class WinMessageBoxes final : public MessageBoxes {
  public:
    Answer Ask(std::string_view text, std::string_view title) override;
    void Notify(std::string_view text, std::string_view title) override;
    void ShowError(std::string_view text, std::string_view title) override;
};

class WinApplication final : public Application {
  public:
    void Terminate() override;
};

// Hands one message to the page window or the program's other dialog (the review
// window) it belongs to, its dialog manager first, or dispatches it as it is.
void DispatchPageMessage(MSG& message);

// Handles the messages waiting now, without waiting for more: a run's progress calls
// this, so a Cancel click or a close request is handled inside the run. A quit
// request taken from the queue here is kept for the message loop, which ends on it.
void PumpWaitingMessages();

// Runs the message loop until a quit request; returns its exit code.
int RunMessageLoop();

// The application-starting cursor over the pages while a run goes.
void SetBusyCursor(bool busy);
bool BusyCursor();

// Text for a Win32 control: UTF-16 with CR LF line ends.
std::wstring ControlText(std::string_view utf8);
// A window's text as UTF-8, CR LF read as LF.
std::string WindowTextOf(HWND window);
void SetWindowTextUtf8(HWND window, std::string_view utf8);

// Swaps a dialog's captions (its title, its labels' and buttons' texts), the English
// of a Qt form, for their translations in that form's context.
void TranslateCaptions(HWND dialog, const char* context);

// The pixels `value` at 96 DPI takes at `window`'s DPI.
int Scaled(HWND window, int value);

}  // namespace sweepkin
