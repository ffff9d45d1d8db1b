// The process page as the cleaning run sees it (a RunObserver over Qt): its progress
// bar and instructions label, the event pump, the busy cursor, the cancel notice
// through the message boxes, and the report log handed to a viewer.
#pragma once

#include <functional>
#include <string>

#include "engine/progress_bar.h"
#include "engine/run_observer.h"
#include "flow/message_box.h"

class QLabel;
class QProgressBar;
class QString;

namespace sweepkin {

// Opens the report log for the user without waiting; false when no viewer could be
// started. Where what was started finds no viewer after all, it calls `openedNothing`
// later, back in the event loop. Tests record the call instead.
using ReportViewer =
    std::function<bool(const std::string& path, std::function<void()> openedNothing)>;

// The user's own viewer for the file: through xdg-open where it is installed, whose
// exit says whether it found one; else through QDesktopServices.
bool OpenInDesktopViewer(const std::string& path, std::function<void()> openedNothing);

// Sets the instructions label's text. A label that scrolls inside a QScrollArea is
// sized for the new text at once, so the whole of it can be scrolled to right away,
// also while its page is hidden or before the event loop runs again; the text is also
// the area's accessible description.
void SetInstructionsText(QLabel& instructions, const QString& text);

class QtRunDisplay final : public RunObserver {
  public:
    // Takes the bar's current position and maximum as its own.
    QtRunDisplay(QProgressBar& bar, QLabel& instructions, MessageBoxes& boxes, ReportViewer viewer);
    // Gives the cursor back if a run left it busy.
    ~QtRunDisplay();
    QtRunDisplay(const QtRunDisplay&) = delete;
    QtRunDisplay& operator=(const QtRunDisplay&) = delete;

    void Started() override;
    void Progress(int percent, std::string_view folder) override;
    void DefaultLocationsDone() override;
    void Finished(const RunReport& report) override;
    void OpenLog(const std::string& path) override;

    // The position the run has reached, which may lie beyond what the bar shows.
    int Position() const { return progress_.Position(); }

  private:
    void ShowProgress();
    void SetBusyCursor(bool busy);

    QProgressBar& bar_;
    QLabel& instructions_;
    MessageBoxes& boxes_;
    ReportViewer viewer_;
    // QProgressBar drops a value beyond its maximum; the whole position is kept here
    // and the bar shows what fits.
    ProgressBar progress_;
    bool busy_ = false;
};

}  // namespace sweepkin
