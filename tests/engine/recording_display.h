// A RunDisplay that records what the run asks of it, for the engine's tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/run_state.h"

namespace sweepkin::testing {

class RecordingDisplay final : public RunDisplay {
  public:
    // A bar like QProgressBar behind an adapter that keeps the larger value (true), or
    // one that shows and reads back a position above its maximum as the maximum.
    bool keepsLargerValue = true;
    int position = 0;
    int maximum = 100;
    int steps = 0;
    int pumps = 0;
    std::string instructions;
    std::vector<std::string> events;  // "cancel box", "busy", "idle", "view <path>"
    std::function<void()> onPump;

    int ProgressPosition() const override { return position; }
    void SetProgressPosition(int p) override {
        position = keepsLargerValue || p <= maximum ? p : maximum;
    }
    int ProgressMaximum() const override { return maximum; }
    void SetProgressMaximum(int m) override {
        maximum = m;
        events.push_back("maximum " + std::to_string(m));
    }
    void StepProgress() override {
        ++steps;
        ++position;
    }
    void SetInstructions(std::string_view text) override {
        instructions = text;
        events.push_back("summary");
    }
    void AppendInstructions(std::string_view text) override { instructions.append(text); }
    void PumpMessages() override {
        ++pumps;
        if (onPump) onPump();
    }
    void SetBusyCursor(bool busy) override { events.push_back(busy ? "busy" : "idle"); }
    void ShowCancelled(std::string_view text, std::string_view title) override {
        events.push_back("cancel box " + std::string(title) + " " + std::string(text));
    }
    void OpenInViewer(const std::string& path) override { events.push_back("view " + path); }
};

}  // namespace sweepkin::testing
