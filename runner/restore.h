// sweepkin-run --restore FILE: puts back what a run to the trash moved, as its JSON
// report recorded it (docs/json-report.md), and tells what stayed in the trash.
#pragma once

#include <cstdio>
#include <string>

#include "engine/file_system.h"

namespace sweepkin {

struct RestoreOutcome {
    int exitStatus = 0;   // 0 all back, 2 the report was refused, 3 some stayed out
    std::string summary;  // for standard output; the refusal when exitStatus is 2
};

// Reads the report at `path` and puts back each trashed entry it lists.
// `makeFolders`: make the folders again that were removed meanwhile.
RestoreOutcome RestoreFromReport(const std::string& path, bool makeFolders,
                                 FileSystem& fs = SystemFileSystem());

}  // namespace sweepkin
