// The process page as the cleaning run sees it (RunDisplay over Qt): its progress bar
// and instructions label, the event pump, the busy cursor, the cancel notice through
// the message boxes, and the report log handed to a viewer.
#pragma once

#include <functional>
#include <string>

#include "engine/run_state.h"
#include "flow/message_box.h"

class QLabel;
class QProgressBar;
class QString;

namespace sweepkin {

// Opens the report log for the user without waiting; tests record the call instead.
using ReportViewer = std::function<void(const std::string& path)>;

// The user's own viewer for the file (QDesktopServices).
void OpenInDesktopViewer(const std::string& path);

// Sets the instructions label's text. A label that scrolls inside a QScrollArea is
// sized for the new text at once, so the whole of it can be scrolled to right away,
// also while its page is hidden or before the event loop runs again.
void SetInstructionsText(QLabel& instructions, const QString& text);

class QtRunDisplay final : public RunDisplay {
  public:
    // Takes the bar's current position as its own.
    QtRunDisplay(QProgressBar& bar, QLabel& instructions, MessageBoxes& boxes, ReportViewer viewer);
    // Gives the cursor back if a run left it busy.
    ~QtRunDisplay();
    QtRunDisplay(const QtRunDisplay&) = delete;
    QtRunDisplay& operator=(const QtRunDisplay&) = delete;

    int ProgressPosition() const override { return position_; }
    void SetProgressPosition(int position) override;
    int ProgressMaximum() const override;
    void SetProgressMaximum(int maximum) override;
    void StepProgress() override;

    void SetInstructions(std::string_view text) override;
    void AppendInstructions(std::string_view text) override;

    void PumpMessages() override;
    void SetBusyCursor(bool busy) override;
    void ShowCancelled(std::string_view text, std::string_view title) override;
    void OpenInViewer(const std::string& path) override;

  private:
    void ShowPosition();

    QProgressBar& bar_;
    QLabel& instructions_;
    MessageBoxes& boxes_;
    ReportViewer viewer_;
    // QProgressBar drops a value beyond its maximum; the run relies on reading back
    // the larger value it set, so the position is kept here and the bar shows what
    // fits.
    int position_ = 0;
    bool busy_ = false;
};

}  // namespace sweepkin
