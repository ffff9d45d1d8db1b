// Putting back what a run to the trash moved, as its JSON report recorded it
// (docs/json-report.md), and telling what stayed in the trash and why: sweepkin-run
// --restore and the process page's "Put back" share it.
#pragma once

#include <string>

#include "engine/file_system.h"

namespace sweepkin {

enum class RestoreStatus {
    AllBack,     // every entry is back (or was back already)
    SomeStayed,  // some entries stayed out; the summary names them
    Refused,     // the report cannot be read, or is of a run that moved nothing
};

struct RestoreOutcome {
    RestoreStatus status = RestoreStatus::AllBack;
    // What came back and what did not, one line each; for Refused, why (a sentence
    // that names the report, without a program's name before it).
    std::string summary;
};

struct RestoreChoices {
    // Make the folders again that were removed meanwhile.
    bool makeFolders = false;
    // The summary names sweepkin-run's --restore-parents where it would help.
    bool commandLineHints = true;
};

// Reads the report at `path` and puts back each trashed entry it lists.
RestoreOutcome RestoreFromReport(const std::string& path, RestoreChoices choices,
                                 FileSystem& fs = SystemFileSystem());

}  // namespace sweepkin
