// What a cleaning run shares with the program around it: the record of the run
// (CleanRunState), the user's choices as the run reads them (CleanOptions), and the
// display elements it moves (RunDisplay). The wizard provides Qt implementations of
// the two interfaces, sweepkin-run terminal ones, the tests recording ones.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/report_log.h"
#include "engine/walk.h"

namespace sweepkin {

enum class ReportMode { Disabled = 0, Create = 1, View = 2 };

// The user's choices, read at the moment the run needs each one: the kinds and the
// level for every entry, the default-locations switch before that pass, the report
// mode at the end. An implementation may read them from live controls.
class CleanOptions {
  public:
    // The directory at the top of the run, usually a mount point ("/", "/home");
    // empty when the user chose none.
    virtual std::string Drive() const = 0;
    virtual bool Temporary() const = 0;
    virtual bool Unneeded() const = 0;
    virtual bool Installation() const = 0;
    virtual bool CleanDefault() const = 0;
    virtual int Aggressiveness() const = 0;  // 0 lists only; 1 to 3 remove
    virtual ReportMode Report() const = 0;
    virtual bool ServerMode() const = 0;

  protected:
    ~CleanOptions() = default;
};

// Choices fixed before the run: what sweepkin-run and the tests pass.
struct OptionValues {
    std::string drive;
    bool temporary = true;
    bool unneeded = true;
    bool installation = false;
    bool cleanDefault = true;
    int aggressiveness = 2;
    ReportMode report = ReportMode::View;
    bool serverMode = false;
};

class FixedOptions final : public CleanOptions {
  public:
    explicit FixedOptions(OptionValues values) : values_(std::move(values)) {}
    OptionValues& Values() { return values_; }

    std::string Drive() const override { return values_.drive; }
    bool Temporary() const override { return values_.temporary; }
    bool Unneeded() const override { return values_.unneeded; }
    bool Installation() const override { return values_.installation; }
    bool CleanDefault() const override { return values_.cleanDefault; }
    int Aggressiveness() const override { return values_.aggressiveness; }
    ReportMode Report() const override { return values_.report; }
    bool ServerMode() const override { return values_.serverMode; }

  private:
    OptionValues values_;
};

// The process page as the run sees it: its progress bar, its instructions text,
// and the program's services the run calls on.
class RunDisplay {
  public:
    virtual int ProgressPosition() const = 0;
    virtual void SetProgressPosition(int position) = 0;
    virtual int ProgressMaximum() const = 0;
    virtual void SetProgressMaximum(int maximum) = 0;
    virtual void StepProgress() = 0;

    virtual void SetInstructions(std::string_view text) = 0;
    virtual void AppendInstructions(std::string_view text) = 0;

    // Handles whatever input is waiting (a Cancel click, a repaint), then returns.
    virtual void PumpMessages() = 0;
    // Called before each pump of the main pass with the folder being walked.
    virtual void NoteWorkingOn(std::string_view /*directory*/) {}

    virtual void SetBusyCursor(bool busy) = 0;
    // The notice that the run was cancelled; returns when the user has seen it.
    virtual void ShowCancelled(std::string_view text, std::string_view title) = 0;
    // Opens the report log in the user's viewer without waiting for it.
    virtual void OpenInViewer(const std::string& path) = 0;

  protected:
    ~RunDisplay() = default;
};

// What a run could not examine, enter or remove, counted, with the first few of them
// kept for the summary's notes.
struct RunFailures {
    enum class Kind { Examine, Enter, Remove };
    struct Sample {
        Kind kind;
        std::string path;
        std::error_code cause;
    };
    static constexpr std::size_t kSamplesKept = 5;

    std::int64_t unexamined = 0;  // entries that could not be statted
    std::int64_t notEntered = 0;  // folders that could not be opened or listed
    std::int64_t notRemoved = 0;  // selected entries whose removal failed
    std::vector<Sample> first;

    // A folder out of reach for want of resources (too deep, no descriptors, no
    // memory): part of the drive was not looked at.
    bool unreachable = false;

    bool Any() const { return unexamined + notEntered + notRemoved > 0; }
};

// The one record of the current or last run. Counters are 64-bit; clocks are
// milliseconds of a monotonic clock.
struct CleanRunState {
    bool CancelRequested = false;
    std::int64_t CleanedFiles = 0;
    std::int64_t BytesFreed = 0;
    std::int64_t ErrorsFound = 0;  // entries listed by a listing run
    std::int64_t KBytesProcessed = 0;
    std::int64_t UsedKBytes = 0;  // base of the progress percentage, 100 or more
    std::int64_t StartClock = 0;
    std::int64_t EndClock = 0;
    std::int64_t ProcessedFiles = 0;
    ReportLogWriter ReportLog;

    // Where the log went: the drive's root, the user's state folder, or nowhere.
    std::string LogPath;
    bool LogAtRoot = false;
    // The first walk of the run that was cut short, WalkDone when none was.
    WalkResult CutShort = WalkDone;
    RunFailures Failures;
    // Default locations the run left alone, with why, for the notes.
    std::vector<std::string> SkippedLocations;
};

}  // namespace sweepkin
