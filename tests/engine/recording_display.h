// A RunObserver that records what the run tells it, for the engine's tests. It keeps
// a progress bar as the real displays do.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/progress_bar.h"
#include "engine/run_observer.h"
#include "engine/summary.h"

namespace sweepkin::testing {

class RecordingDisplay final : public RunObserver {
  public:
    int position = 0;
    int maximum = 100;
    int steps = 0;
    int pumps = 0;
    std::vector<int> percents;  // every Progress call
    std::string instructions;   // the summary and its notes
    std::vector<std::string>
        events;  // "busy", "maximum N", "cancel box", "idle", "summary", "view <path>"
    std::vector<std::string> failures;  // "<path>: <cause>"
    std::vector<std::string> skipped;   // "<path>: <cause>"
    std::function<void()> onPump;

    void Started() override { events.push_back("busy"); }
    void Progress(int percent, std::string_view) override {
        ++pumps;
        percents.push_back(percent);
        if (bar_.MoveTo(percent)) events.push_back("maximum " + std::to_string(bar_.Maximum()));
        Sync();
        if (onPump) onPump();
    }
    void DefaultLocationsDone() override {
        ++steps;
        bar_.Step();
        Sync();
    }
    void Entry(const EntryEvent& event) override {
        const std::string path = std::string(event.directory) + std::string(event.name);
        if (event.status == EntryStatus::Failed) failures.push_back(path + ": " + event.cause.message());
        if (event.status == EntryStatus::Skipped) skipped.push_back(path + ": " + event.cause.message());
    }
    void Finished(const RunReport& report) override {
        if (report.outcome == RunOutcome::Cancelled)
            events.push_back("cancel box " + std::string(kCancelledText));
        else
            bar_.Fill();
        Sync();
        events.push_back("idle");
        instructions = FormatSummary(report) + FormatRunNotes(report);
        events.push_back("summary");
    }
    void OpenLog(const std::string& path) override { events.push_back("view " + path); }

  private:
    void Sync() {
        position = bar_.Position();
        maximum = bar_.Maximum();
    }
    ProgressBar bar_;
};

}  // namespace sweepkin::testing
