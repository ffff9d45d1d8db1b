// What a cleaning run found and did: the record the summary is made from, handed to
// the run's observer when the run is over.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "engine/run_options.h"
#include "engine/walk.h"

namespace sweepkin {

enum class RunOutcome {
    Finished,    // the whole drive was walked
    Cancelled,   // the user stopped the run
    Incomplete,  // part of the drive was not looked at (see the notes)
    NoDrive,     // no drive was chosen, or it is no directory: nothing was touched
};

enum class FailureKind { Examine, Enter, Remove };

// What kind of run it was: the notes tell each its own way.
enum class RunKind {
    Removing,  // levels 1 to 3, removing in place
    Listing,   // level 0: it removed nothing
    ToTrash,   // levels 1 to 3, moving to the trash
};

// What a run could not examine, enter or remove, counted, with the first few of them
// kept for the summary's notes, and whether part of the drive was not looked at.
struct RunFailures {
    struct Sample {
        FailureKind kind;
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
    // The first walk of the run that was cut short, WalkResult::Done when none was.
    WalkResult cutShort = WalkResult::Done;

    bool Any() const { return unexamined + notEntered + notRemoved > 0; }
    void Add(FailureKind kind, std::string path, std::error_code cause);
};

// The summary's figures. The main pass alone is processed and timed; what was
// cleaned counts the default locations' removals too.
struct RunCounts {
    std::int64_t processedFiles = 0;   // entries of the main pass
    std::int64_t kBytesProcessed = 0;  // their sizes, each in whole KBytes
    std::int64_t cleanedFiles = 0;     // entries removed or moved to the trash
    std::int64_t bytesFreed = 0;       // their sizes
    // The base of the progress percentage: the drive's used space (100 or more), or
    // what a plan's entries add up to.
    std::int64_t usedKBytes = 0;
    std::int64_t elapsedMilliseconds = 0;  // of the main pass
};

// What a listing run listed.
struct ListingCounts {
    std::int64_t entries = 0;
    std::int64_t bytes = 0;     // their sizes
    std::int64_t readOnly = 0;  // those of them a level-2 run would keep
    std::int64_t inUse = 0;     // those of them a program held open
};

// The drive's own count of used KBytes before and after the main pass of a removing
// run; unknown (-1) where the drive would not say.
struct MeasuredSpace {
    std::int64_t usedKBytesBefore = -1;
    std::int64_t usedKBytesAfter = -1;
    // What the run itself wrote to the drive meanwhile (its log), in KBytes: below it
    // the drive's figure says nothing.
    std::int64_t noiseKBytes = 0;

    // The KBytes the drive says were freed: 0 where that stays below the run's own
    // writes; nullopt where either count is unknown.
    std::optional<std::int64_t> FreedKBytes() const;
};

// The report log: where it went (the drive's root, the user's state folder, or
// nowhere: empty), and what becomes of it, as read when the run ended.
struct LogPlacement {
    std::string path;
    bool atRoot = false;
    ReportMode mode = ReportMode::Create;
};

// Applying a plan: its entries left alone, and why the plan could not be read to its
// end (empty when it could).
struct PlanRecord {
    std::int64_t changed = 0;      // changed since the listing
    std::int64_t gone = 0;         // gone since the listing
    std::int64_t kept = 0;         // in a kept folder, or kept by name
    std::int64_t notSelected = 0;  // not of a kind the run selects
    std::string error;
};

// A run to the trash: the trash its entries went to, how many went there, and why
// the trash could not be used (empty when it could).
struct TrashRecord {
    std::string path;
    bool recycleBin = false;  // the system's Recycle Bin of the drive at `path`
    std::int64_t entries = 0;
    std::string error;
};

// Emptying the trash folders: the entries left there for later, as they went to the
// trash less than `days` days ago, and when the first of them is due (seconds since
// 1970).
struct TrashAge {
    int days = 0;
    std::int64_t entriesLeft = 0;
    std::int64_t firstDue = 0;
};

// Cached files (caches.h) the run listed, removed or moved to the trash, and the
// cache locations they lay in (an application's folder in the user's cache folder, a
// tagged folder, a package manager's archives), each named once.
struct CachedFiles {
    std::int64_t entries = 0;
    std::int64_t bytes = 0;
    std::vector<std::string> locations;
    // Cache entries left whole although old enough: something in them is in use (all
    // of its application's folder stays then) or must stay (kept, a tool's record, a
    // part that could not be examined or would not go at this level).
    std::int64_t inUse = 0;
    std::int64_t held = 0;
};

// What the run left alone on purpose, outside a plan's own reasons.
struct LeftAlone {
    // Entries kept as the installed system's (system_files.h): each of its folders
    // the walk passed over without entering, and each recorded entry the run would
    // otherwise have selected (in the default pass: taken; in a plan: planned).
    std::int64_t systemEntries = 0;
    // Selected entries a tool in the user's home records as its own (tool_records.h),
    // by the record that keeps them; `undecided` those kept because the record that
    // would say could not be read, each such record in `unreadRecords` ("path: why").
    struct {
        std::int64_t versionControl = 0;
        std::int64_t packageManagers = 0;
        std::int64_t databases = 0;
        std::int64_t applicationState = 0;
        std::int64_t undecided = 0;
    } toolEntries;
    std::vector<std::string> unreadRecords;
    // Selected entries the observer could not record (its report could not be
    // written): the run is incomplete.
    std::int64_t unrecorded = 0;
    // Default locations the run left alone, with why.
    std::vector<std::string> skippedLocations;
    // The keep pattern that covers the drive's root itself (the main pass then
    // touches nothing); empty when none does.
    std::string rootKeptBy;
};

// A run to the trash keeps its JSON report for putting the entries back: where it
// is, or why it could not be kept (both empty when the program keeps none).
struct KeptReport {
    std::string path;
    std::string error;
};

// Counters are 64-bit and never wrap.
struct RunReport {
    std::string drive;
    RunOutcome outcome = RunOutcome::Finished;
    RunKind kind = RunKind::Removing;
    RunCounts counts;
    ListingCounts listing;
    MeasuredSpace measured;
    LogPlacement log;
    RunFailures failures;
    LeftAlone leftAlone;
    PlanRecord plan;
    TrashRecord trash;
    TrashAge trashAge;
    CachedFiles cached;
    KeptReport keptReport;
};

// `total` + `amount`, held at the largest value instead of wrapping.
std::int64_t SaturatingAdd(std::int64_t total, std::int64_t amount);

}  // namespace sweepkin
