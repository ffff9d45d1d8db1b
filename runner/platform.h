// What sweepkin-run needs of the system beside the engine: the command line, the
// terminal, Ctrl-C, the report viewer, priority and a few path checks. One file for
// each system implements it (platform_posix.cpp, platform_win32.cpp).
#pragma once

#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "config/drive_list.h"
#include "engine/run_observer.h"

namespace sweepkin {

// The arguments after the program's name, in UTF-8.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// Whether standard error is a terminal that can show the progress line.
bool StandardErrorIsTerminal();
// Its width in columns; 80 when unknown.
int TerminalColumns();

// Ctrl-C (and SIGTERM, or closing the console) requests `cancel`; a second one ends
// the program the usual way.
void CatchInterrupts(CancelToken& cancel);

// A write to a pipe whose reader went away fails (EPIPE) instead of ending the
// program, so that the run stops acting and says what it could not write.
void IgnoreBrokenPipes();

// Whether standard output is open: a closed one would be taken by the next file the
// run opens (its drive, its log) and what the run prints would go there.
bool StandardOutputIsOpen();

// Starts the user's viewer on the report log, without waiting for it; false when it
// could not be started.
bool StartViewer(const std::string& path);
// The viewer's name for messages: "xdg-open", "Notepad".
const char* ViewerName();

// Server mode: the lowest CPU and I/O priority the system offers.
void LowerPriority();

bool IsDirectory(const std::string& path);

// Opens the mount table the user named for the drive list and points `sources` at
// it; returns the refusal, empty when it can be read.
std::string OpenMountTable(const std::string& path, DriveSources& sources);

// Replaces the file `name` in `folder` with one that holds `content`, readable by
// everyone (a collector reads it as its own user): a new file beside it (made new,
// no link followed), written, flushed to the disk and renamed over the name, so that
// a reader sees the old file or the new one, never part of one. A link at the name is
// replaced, not followed. The new file's name starts with a dot and ends unlike the
// name, so that a collector that reads *.prom never takes it. On failure the old
// file is left as it was and the new one removed. (Not ReplaceFile: windows.h takes
// that name for a macro.)
std::error_code ReplaceFileWith(const std::string& folder, const std::string& name,
                                std::string_view content);

}  // namespace sweepkin
