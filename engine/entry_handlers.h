// The two walk handlers of a cleaning run. CleanFoundEntry serves the main pass over
// the whole drive: it counts and tells the observer how far the run has come, selects the entry by
// the chosen kinds, unprotects it as far as the level allows, removes it (or at level 0 only lists
// it) and logs it, and stops the walk once the user has cancelled. CleanDefaultEntry serves the
// default junk locations: it takes every entry, and pumps and stops on Cancel as the main pass
// does. Both count what the walk could not examine or enter and what could not be removed.
//
// Neither ever touches a socket, FIFO or device, a mount point of another file
// system, or the run's own report log.
#pragma once

#include <chrono>
#include <cstdint>
#include <string_view>

#include "engine/file_system.h"
#include "engine/report_log.h"
#include "engine/run_observer.h"
#include "engine/run_options.h"
#include "engine/walk.h"

namespace sweepkin {

// What both handlers work on during one run.
struct RunContext {
    FileSystem& fs;
    const CleanOptions& options;
    RunObserver& observer;
    const CancelToken& cancel;
    RunReport& report;
    ReportLogWriter& log;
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

// What both handlers share: the progress calls that keep the program answering
// while a walk goes on, and the counting of failures.
class RunHandler : public WalkHandler {
  public:
    void Failed(std::string_view path, WalkFailure what, std::error_code cause) override;

  protected:
    explicit RunHandler(RunContext& context);
    ~RunHandler() = default;

    // Tells the observer when it has not heard from the run for a while, so Cancel
    // is always answered.
    void ReportWhenDue(std::string_view directory);
    void ReportProgress(std::string_view directory);

    RunContext& context_;
    int percent_ = 0;

  private:
    std::uint32_t sinceClockCheck_ = 0;
    std::chrono::steady_clock::time_point lastReport_;
};

class CleanFoundEntry final : public RunHandler {
  public:
    // `shownPercent`: where the observer's progress stands as the pass begins (the
    // default locations' step leaves it at 1).
    CleanFoundEntry(RunContext& context, int shownPercent) : RunHandler(context) {
        percent_ = shownPercent;
    }
    int operator()(std::string_view directory, const FoundEntry& entry) override;
};

class CleanDefaultEntry final : public RunHandler {
  public:
    explicit CleanDefaultEntry(RunContext& context) : RunHandler(context) {}
    int operator()(std::string_view directory, const FoundEntry& entry) override;
};

// Counts one failure in the report and tells the observer.
void NoteFailure(RunContext& context, FailureKind kind, std::string path, std::error_code cause);

}  // namespace sweepkin
