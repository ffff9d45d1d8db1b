// The process page as the cleaning run sees it (a RunObserver over Win32): its
// progress bar and read-only summary text, the message pumping that lets Cancel and
// the close box work inside the run, the busy cursor, the cancel notice through the
// message boxes, and the report log opened in Notepad.
#pragma once

#include <windows.h>

#include <string>

#include "engine/progress_bar.h"
#include "engine/run_observer.h"
#include "flow/message_box.h"

namespace sweepkin {

// Opens the report log in Notepad without waiting; false when it could not start.
bool OpenInNotepad(const std::string& path);

// Sets a read-only multi-line edit's text (LF line ends become CR LF) at its top; its
// scroll bar shows only when the text outgrows it.
void SetSummaryText(HWND edit, std::string_view utf8);

class WinRunDisplay final : public RunObserver {
  public:
    // Takes the bar's current position and maximum as its own.
    WinRunDisplay(HWND bar, HWND summary, MessageBoxes& boxes);
    // Gives the cursor back if a run left it busy.
    ~WinRunDisplay();
    WinRunDisplay(const WinRunDisplay&) = delete;
    WinRunDisplay& operator=(const WinRunDisplay&) = delete;

    void Started() override;
    void Progress(int percent, std::string_view folder) override;
    void DefaultLocationsDone() override;
    void Finished(const RunReport& report) override;
    void OpenLog(const std::string& path) override;

  private:
    void ShowProgress();

    HWND bar_;
    HWND summary_;
    MessageBoxes& boxes_;
    // The whole position; the bar shows what fits.
    ProgressBar progress_;
};

}  // namespace sweepkin
