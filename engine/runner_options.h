// The options of sweepkin-run, in one table: the runner's three parsers (a run, a
// scheduled run's request, a privileged run) read which options each takes and how,
// the wizard's administrator run spells its command from it, and the tests hold the
// usage, the help, the bash completion and the manual page to it. It lives here, at
// the bottom, because the command of an administrator run is built in the engine.
//
// What an option does with its value stays with its parser, which handles each by
// its id (a switch over RunnerOptionId, so that the compiler names a forgotten one).
#pragma once

#include <string_view>

namespace sweepkin {

enum class RunnerOptionId {
    Drive,
    Kinds,
    Level,
    Preview,
    Default,
    NoDefault,
    Report,
    Server,
    Quiet,
    ListDrives,
    Json,
    Metrics,
    Apply,
    ToTrash,
    TrashDays,
    CacheDays,
    Keep,
    Restore,
    RestoreParents,
    MountTable,
    Schedule,
    KeepFile,
    Help,
    Version,
};

// The ways sweepkin-run is started, as a set: an option names those that take it.
// The privileged mode is chosen by kPrivilegedRunOption as the first word.
inline constexpr unsigned kRunMode = 1u << 0;         // a run, --restore and --list-drives
inline constexpr unsigned kScheduleMode = 1u << 1;    // with --schedule
inline constexpr unsigned kPrivilegedMode = 1u << 2;  // after --privileged-run, through pkexec

inline constexpr std::string_view kPrivilegedRunOption = "--privileged-run";

struct RunnerOption {
    std::string_view name;
    RunnerOptionId id;
    // What the value is, as the usage and the help call it ("DIR"); empty for an
    // option that takes none. A value follows as the next word or after '='.
    std::string_view value;
    unsigned modes;
    bool repeatable = false;  // may be given more than once; every other option once
    bool shown = true;        // in the usage, the help and the completion ("-h" is not)

    constexpr bool TakesValue() const { return !value.empty(); }
    constexpr bool In(unsigned mode) const { return (modes & mode) != 0; }
};

inline constexpr RunnerOption kRunnerOptions[] = {
    {"--drive", RunnerOptionId::Drive, "DIR", kRunMode | kPrivilegedMode},
    {"--kinds", RunnerOptionId::Kinds, "LIST", kRunMode | kPrivilegedMode},
    {"--level", RunnerOptionId::Level, "0-3", kRunMode | kPrivilegedMode},
    {"--preview", RunnerOptionId::Preview, "", kRunMode},
    // A privileged run takes the trash and default switches to refuse them with a
    // reason, rather than as options it does not know.
    {"--default", RunnerOptionId::Default, "", kRunMode | kPrivilegedMode},
    {"--no-default", RunnerOptionId::NoDefault, "", kRunMode | kPrivilegedMode},
    {"--report", RunnerOptionId::Report, "MODE", kRunMode | kPrivilegedMode},
    {"--server", RunnerOptionId::Server, "", kRunMode | kPrivilegedMode},
    {"--quiet", RunnerOptionId::Quiet, "", kRunMode},
    {"--list-drives", RunnerOptionId::ListDrives, "", kRunMode},
    {"--json", RunnerOptionId::Json, "FILE", kRunMode},
    {"--metrics", RunnerOptionId::Metrics, "FILE", kRunMode | kScheduleMode},
    {"--apply", RunnerOptionId::Apply, "FILE", kRunMode},
    {"--to-trash", RunnerOptionId::ToTrash, "", kRunMode | kPrivilegedMode},
    {"--trash-days", RunnerOptionId::TrashDays, "N", kRunMode},
    {"--cache-days", RunnerOptionId::CacheDays, "N", kRunMode},
    {"--keep", RunnerOptionId::Keep, "PATTERN", kRunMode, true},
    {"--restore", RunnerOptionId::Restore, "FILE", kRunMode},
    {"--restore-parents", RunnerOptionId::RestoreParents, "", kRunMode},
    {"--mount-table", RunnerOptionId::MountTable, "FILE", kRunMode | kScheduleMode},
    {"--schedule", RunnerOptionId::Schedule, "WHEN", kScheduleMode},
    // The keep list of a privileged run, which reads no settings file.
    {"--keep-file", RunnerOptionId::KeepFile, "FILE", kPrivilegedMode},
    {"--help", RunnerOptionId::Help, "", kRunMode},
    {"-h", RunnerOptionId::Help, "", kRunMode, false, false},
    {"--version", RunnerOptionId::Version, "", kRunMode},
};

// The option of that name that `mode` takes; nullptr for any other word.
constexpr const RunnerOption* FindRunnerOption(std::string_view name, unsigned mode) {
    for (const RunnerOption& option : kRunnerOptions) {
        if (option.name == name && option.In(mode)) return &option;
    }
    return nullptr;
}

// The name an option is shown and written with.
constexpr std::string_view RunnerOptionName(RunnerOptionId id) {
    for (const RunnerOption& option : kRunnerOptions) {
        if (option.id == id && option.shown) return option.name;
    }
    return {};
}

}  // namespace sweepkin
