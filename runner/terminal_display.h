// The run's display elements on a terminal: a progress line on standard error
// (the run's percentage and the folder at hand), Ctrl-C and SIGTERM as the Cancel
// button, and xdg-open as the report viewer.
#pragma once

#include <chrono>
#include <limits>
#include <string>

#include "engine/run_state.h"

namespace sweepkin {

class TerminalDisplay final : public RunDisplay {
  public:
    // `showProgress`: draw the progress line (standard error is a terminal and the
    // user did not ask for quiet).
    TerminalDisplay(CleanRunState& state, bool showProgress);
    ~TerminalDisplay();

    // SIGINT and SIGTERM set a flag the next pump turns into a cancel request; a
    // second signal ends the program the usual way.
    static void CatchInterrupts();

    int ProgressPosition() const override { return position_; }
    void SetProgressPosition(int position) override { position_ = position; }
    int ProgressMaximum() const override { return maximum_; }
    void SetProgressMaximum(int maximum) override { maximum_ = maximum; }
    void StepProgress() override {
        if (position_ < std::numeric_limits<int>::max()) position_ += 1;
    }
    // The percentage the line shows, 0 to 100 for any position and maximum.
    int Percent() const;

    void SetInstructions(std::string_view text) override { instructions_ = text; }
    void AppendInstructions(std::string_view text) override { instructions_.append(text); }
    const std::string& Instructions() const { return instructions_; }

    void PumpMessages() override;
    void NoteWorkingOn(std::string_view directory) override;
    void SetBusyCursor(bool) override {}
    void ShowCancelled(std::string_view text, std::string_view title) override;
    void OpenInViewer(const std::string& path) override;

    // Takes the progress line off the terminal.
    void ClearLine();

  private:
    void Draw();

    CleanRunState& state_;
    bool showProgress_;
    int position_ = 0;
    int maximum_ = 100;
    std::string instructions_;
    std::string workingOn_;
    std::string line_;
    bool lineShown_ = false;
    std::chrono::steady_clock::time_point lastDraw_{};
};

}  // namespace sweepkin
