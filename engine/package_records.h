// What language package managers write down about what they installed, read from
// the records' text alone (tool_records.h finds the files and applies the result):
// a Python distribution's RECORD and installed-files.txt list its files, its
// top_level.txt its import names, and npm's hidden lockfile in node_modules names
// every package of the tree, the workspace folders it links to among them.
//
// Each reader is strict: a record it cannot make sense of is an error, so that the
// caller keeps what the record would have named rather than guess.
#pragma once

#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace sweepkin {

// The paths of a wheel's RECORD (CSV: path, hash, size), as written, '/'-separated and
// relative to the folder that holds the .dist-info folder.
std::error_code ReadPythonRecord(std::string_view content, std::vector<std::string>& paths);

// The lines of an egg-info's installed-files.txt or top_level.txt, empty lines left
// out.
std::error_code ReadRecordLines(std::string_view content, std::vector<std::string>& lines);

// `base` (a path as the run spells it) + `relative` (as records spell it, with '/'),
// "." and ".." taken out, in the run's spelling without a separator at the end; false
// when `relative` is absolute or climbs above the top of `base`.
bool JoinNormalised(std::string_view base, std::string_view relative, std::string& joined);

// The folders of an npm tree's hidden lockfile (node_modules/.package-lock.json) that
// lie outside node_modules: the workspace packages node_modules links to, relative to
// the folder that holds node_modules. Error when the file is no lockfile.
std::error_code ReadNpmWorkspaces(std::string_view content, std::vector<std::string>& folders);

}  // namespace sweepkin
