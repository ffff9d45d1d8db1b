// The two walk handlers of a cleaning run. CleanFoundEntry serves the main pass over
// the whole drive: it counts and moves the progress bar, selects the entry by the
// chosen kinds, unprotects it as far as the level allows, removes it (or at level 0
// only lists it) and logs it, and stops the walk once the user has cancelled.
// CleanDefaultEntry serves the default junk locations: it takes every entry.
//
// Neither ever touches a socket, FIFO or device, a mount point of another file
// system, or the run's own report log.
#pragma once

#include <chrono>
#include <cstdint>
#include <string_view>

#include "engine/run_state.h"

namespace sweepkin {

// What both handlers work on during one run.
struct RunContext {
    FileSystem& fs;
    const CleanOptions& options;
    RunDisplay& display;
    CleanRunState& state;
};

// The last four characters of a full name, upper-cased (a to z only), and the rules
// that select an entry by them.
struct NameTail {
    char chars[4] = {};
    bool Is(std::string_view suffix) const {
        return suffix.size() == 4 && std::string_view(chars, 4) == suffix;
    }
    char Last() const { return chars[3]; }
};
NameTail TailOf(std::string_view directory, std::string_view name);
bool IsSelected(const CleanOptions& options, const FoundEntry& entry, const NameTail& tail);

class CleanFoundEntry final : public WalkHandler {
  public:
    explicit CleanFoundEntry(RunContext& context);
    int operator()(std::string_view directory, const FoundEntry& entry) override;

  private:
    void Pump(std::string_view directory);

    RunContext& context_;
    std::uint32_t sinceClockCheck_ = 0;
    std::chrono::steady_clock::time_point lastPump_;
};

class CleanDefaultEntry final : public WalkHandler {
  public:
    explicit CleanDefaultEntry(RunContext& context) : context_(context) {}
    int operator()(std::string_view directory, const FoundEntry& entry) override;

  private:
    RunContext& context_;
};

}  // namespace sweepkin
