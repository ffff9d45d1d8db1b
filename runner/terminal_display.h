// The run's observer on a terminal: a progress line on standard error (the run's
// percentage and the folder at hand), the cancel notice, the summary for standard
// output, and xdg-open as the report viewer. Ctrl-C and SIGTERM are the Cancel
// button.
#pragma once

#include <chrono>
#include <string>

#include "engine/progress_bar.h"
#include "engine/run_observer.h"

namespace sweepkin {

class TerminalDisplay final : public RunObserver {
  public:
    // `showProgress`: draw the progress line (standard error is a terminal and the
    // user did not ask for quiet).
    explicit TerminalDisplay(bool showProgress);
    ~TerminalDisplay();

    // SIGINT and SIGTERM request `cancel`; a second signal ends the program the
    // usual way.
    static void CatchInterrupts(CancelToken& cancel);

    void Started() override {}
    void Progress(int percent, std::string_view folder) override;
    void DefaultLocationsDone() override { progress_.Step(); }
    void Finished(const RunReport& report) override;
    void OpenLog(const std::string& path) override;

    // The summary and its notes, once the run has finished.
    const std::string& Summary() const { return summary_; }

    // Takes the progress line off the terminal.
    void ClearLine();

  private:
    void Draw();

    bool showProgress_;
    ProgressBar progress_;
    std::string summary_;
    std::string workingOn_;
    std::string line_;
    bool lineShown_ = false;
    std::chrono::steady_clock::time_point lastDraw_{};
};

}  // namespace sweepkin
