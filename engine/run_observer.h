// How a cleaning run talks to the program around it while it goes: it asks whether
// the user has cancelled (CancelToken, the one road of Cancel) and tells an observer
// what happens (RunObserver). The wizard's process page and sweepkin-run's terminal
// implement the observer; the tests record it.
#pragma once

#include <atomic>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/file_system.h"
#include "engine/run_report.h"

namespace sweepkin {

// Set by the Cancel button, Ctrl-C or SIGTERM (it is safe to set from a signal
// handler); the run stops after the entry at hand.
class CancelToken {
  public:
    void Request() { requested_.store(true, std::memory_order_relaxed); }
    bool Requested() const { return requested_.load(std::memory_order_relaxed); }
    void Reset() { requested_.store(false, std::memory_order_relaxed); }

  private:
    std::atomic<bool> requested_{false};
};

enum class EntryStatus { Listed, Removed, Failed, Skipped, Trashed };

struct EntryEvent {
    EntryStatus status;
    // The entry's path is `directory` + `name`; a folder the walk could not enter
    // or an entry it could not examine comes whole in `directory`, `name` empty.
    std::string_view directory;
    std::string_view name;
    const EntryStat* stat = nullptr;  // null where the entry could not be examined
    std::error_code cause;            // for Failed and Skipped
    std::string_view trashPath;       // for Trashed: where the entry is now
    // For cached files (caches.h): the cache location the entry lies in; empty for
    // every other entry.
    std::string_view cacheLocation = {};
};

class RunObserver {
  public:
    // The run has opened its drive and begins.
    virtual void Started() = 0;

    // How far the main pass has come, as a percentage of the drive's used space (it
    // may pass 100 when the estimate was low), and the folder at hand. Called when
    // the percentage changes and, while it does not, at least every tenth of a
    // second, so the observer can handle waiting input (a Cancel click) here.
    virtual void Progress(int percent, std::string_view folder) = 0;

    // The default locations have been emptied; the main pass comes next.
    virtual void DefaultLocationsDone() = 0;

    // Each entry the run listed, removed, moved to the trash, failed to remove, or
    // (applying a plan) left alone because it changed; and each entry or folder the walk could not
    // examine or enter. The report counts them too.
    virtual void Entry(const EntryEvent& /*event*/) {}

    // True for a file the observer itself writes (a report of the run) where the run
    // might come across it: the run leaves it alone, as it leaves its own log.
    virtual bool Keeps(const EntryStat& /*stat*/) const { return false; }

    // Whether the observer can record the entry `directory` + `name` (a report that
    // must hold every entry the run lists, removes or moves). Asked before the run
    // acts on a selected entry: one it cannot record is left alone, and the run is
    // incomplete.
    virtual bool CanRecord(std::string_view /*directory*/, std::string_view /*name*/) {
        return true;
    }

    // The run is over: the log is closed, and `report` is final.
    virtual void Finished(const RunReport& report) = 0;

    // The report mode asks to show the log: open it in the user's viewer without
    // waiting. Comes after Finished.
    virtual void OpenLog(const std::string& path) = 0;

  protected:
    ~RunObserver() = default;
};

}  // namespace sweepkin
