// The cleaning engine. How its pieces fit:
//
//   RunCleanup (cleanup.h)        one whole run, in its fixed order
//     EmptyTrashFolders,          the trash by its age, and TEMP and TMP
//     CleanTemporaryFolders       (default_locations.h)
//     CleanCaches,                cached files found by the standards that say what
//     CleanTaggedCaches           a cache is, each entry whole (caches.h)
//     WalkTree (walk.h)           depth-first walk of one tree, one entry at a time
//       CleanDefaultEntry,        the per-entry handlers: select, unprotect, remove
//       CleanFoundEntry           or list, log and count (entry_handlers.h)
//         SelectingKind           the kinds' rules, one table (selection.h)
//         ReportLogWriter         the report log's lines (report_log.h)
//         SystemFiles             what belongs to the installed system, never
//                                 selected (system_files.h)
//         ToolRecords             what version control, package managers, databases
//                                 and applications record as theirs in a home,
//                                 never selected (tool_records.h)
//   FileSystem (file_system.h)    every operating-system call, with a POSIX
//                                 implementation; a Win32 one can take its place
//
// The program around the engine supplies the user's choices (CleanOptions,
// run_options.h), a CancelToken and a RunObserver (run_observer.h) that hears how
// far the run has come, what it could not do, and the finished RunReport
// (run_report.h); summary.h words a report for the screen, in the user's language
// (translate.h, shared by every layer above that has no Qt). The engine uses only the
// standard library and the operating system, never throws across its interface,
// and reports failures as values.
#pragma once

#include "engine/caches.h"
#include "engine/cleanup.h"
#include "engine/default_locations.h"
#include "engine/entry_handlers.h"
#include "engine/file_system.h"
#include "engine/report_log.h"
#include "engine/run_observer.h"
#include "engine/run_options.h"
#include "engine/run_report.h"
#include "engine/selection.h"
#include "engine/summary.h"
#include "engine/system_files.h"
#include "engine/tool_records.h"
#include "engine/translate.h"
#include "engine/walk.h"
