// The command line of sweepkin-run. Parsing is separate from running so that every
// option and every refusal can be tested without starting a run.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/run_options.h"
#include "engine/translate.h"

namespace sweepkin {

// In English; shown through TranslatedText("Runner", kRunnerUsage).
inline constexpr std::string_view kRunnerUsage =
    SWEEPKIN_TEXT("Runner",
                  "usage: sweepkin-run [--drive DIR] [--kinds LIST] [--level 0-3] [--preview]\n"
                  "                    [--default | --no-default] [--report disabled|create|view]\n"
                  "                    [--server] [--quiet] [--json FILE|-] [--apply FILE]\n"
                  "                    [--to-trash] [--trash-days N] [--cache-days N]\n"
                  "                    [--keep PATTERN]...\n"
                  "                    [--metrics FILE]\n"
                  "                    [--restore FILE|last [--restore-parents]]\n"
                  "                    [--list-drives] [--mount-table FILE] [--help] [--version]\n"
                  "       sweepkin-run --schedule daily|weekly|monthly [--metrics FILE]\n"
                  "       sweepkin-run --schedule off\n");

struct Kinds {
    bool temporary = false;
    bool unneeded = false;
    bool installation = false;
};

// What the command line says; an option left out keeps the saved choice.
struct RunnerArguments {
    std::optional<std::string> drive;
    std::optional<Kinds> kinds;
    std::optional<int> level;
    std::optional<bool> cleanDefault;
    std::optional<ReportMode> report;
    std::optional<bool> server;
    bool quiet = false;
    bool listDrives = false;
    std::optional<std::string> mountTable;
    std::optional<std::string> json;     // where the JSON report goes; "-" for standard output
    std::optional<std::string> metrics;  // the Prometheus text file the run's end writes
    std::optional<std::string> apply;    // a listing run's JSON report to clean exactly
    bool toTrash = false;                // move to the trash instead of removing
    std::optional<int> trashDays;        // the trash age of emptying a trash
    std::optional<int> cacheDays;        // the age at which cached files go
    std::vector<std::string> keep;       // keep patterns beside the saved ones
    std::optional<std::string> restore;  // a trash run's JSON report to put back, or "last"
    bool restoreParents = false;         // make missing folders again when restoring
    bool help = false;
    bool version = false;
};

struct ParsedArguments {
    RunnerArguments arguments;
    std::string error;  // one line naming the bad value; empty when all is well
};

ParsedArguments ParseRunnerArguments(const std::vector<std::string_view>& args);

// One command-line word: "--name=value" split at its first '=', any other word whole.
struct OptionWord {
    std::string_view name;
    std::optional<std::string_view> value;
};
OptionWord SplitOption(std::string_view word);

// "sweepkin-run: " and `text` with %1... filled in.
std::string RunnerMessage(std::string_view text, std::initializer_list<std::string_view> args = {});

// Paths come from the user, the mount table or the settings file: shown escaped, as
// in the report log, so that none can write control sequences to the terminal.
std::string QuotedPath(std::string_view path);

// "sweepkin-run: " and `text` with %1... filled by the user's words, each escaped as
// paths are, so that no word acts on the terminal it is shown on.
std::string ArgumentRefusal(std::string_view text,
                            std::initializer_list<std::string_view> args = {});

// The refusal of the trash and keep options that make no sense together or with the
// others (runner/trash_arguments.cpp); empty when they do. `preview`: --preview was
// given.
std::string CheckTrashArguments(const RunnerArguments& arguments, bool preview);

// The keep list's part of --help: how the saved list is kept, and its default.
std::string KeepListHelp();

}  // namespace sweepkin
