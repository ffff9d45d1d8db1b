// The user's choices as the settings file keeps them from one start to the next, and
// the one place that knows how: each choice's section and key in Sweepkin.ini (their
// spelling, "Lisence" and "Agressivity" included, is what files already out there
// hold), its default and the rule it is read by.
//
// Three pieces fit together here. Settings (settings.h) reads and writes single values
// of the file and knows nothing of what they mean. Choices is what they mean: loaded
// whole, saved in the parts each wizard page owns. The drive is kept as its position
// in the drive list (drive_list.h) with its mount point beside it, encoded, since the
// list may have changed by the next start; sweepkin-run checks the one against the
// other.
//
// Loads never fail: whatever is missing or unreadable reads as its default. Each save
// writes its keys in a fixed order, one write each, and throws SettingsWriteError at
// the first that fails; the keys written before it stay written.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/run_options.h"

namespace sweepkin {

// The drive page's choice.
struct DriveChoice {
    bool saved = false;  // a position was saved at all
    int index = 0;       // the position in the drive list; may lie outside it
    // The mount point saved beside the position, as the file holds it (encoded; empty
    // when none was saved), and decoded: nullopt when the text is no encoding.
    std::string mountPointText;
    std::optional<std::string> mountPoint = std::string();

    bool operator==(const DriveChoice&) const = default;
};

// The file-kind page's choices.
struct FileKinds {
    bool temporary = true;
    bool unneeded = true;
    bool installation = false;

    bool operator==(const FileKinds&) const = default;
};

// The cleaning-mode page's choices.
struct CleaningMode {
    bool cleanDefault = true;  // empty the default locations first
    int aggressiveness = 2;    // 0 to 3
    ReportMode report = ReportMode::View;
    bool toTrash = false;  // move to the trash instead of removing
    // Emptying a trash takes what went there more than this many days ago (0: all).
    // Set in the file or by sweepkin-run --trash-days; no page shows it, and the
    // page's save leaves it as it is.
    int trashDays = 7;
    // Cached files go when nothing in their cache entry changed for longer than this
    // many days (0: all). Set in the file or by sweepkin-run --cache-days, as above.
    int cacheDays = CleanOptions::kDefaultCacheDays;

    bool operator==(const CleaningMode&) const = default;
};

// The configuration page's four switches: the pages the next start shows, and
// server mode for the cleaning run.
struct ConfigurationSwitches {
    bool showWelcome = true;
    bool showClosing = true;
    bool showConfiguration = true;
    bool serverMode = false;

    bool operator==(const ConfigurationSwitches&) const = default;
};

// The keep list a first start finds: places whose loss corrupts a system or a
// repository rather than freeing junk (package databases, version-control folders).
std::vector<std::string> DefaultKeepPatterns();

// Every choice; a default-built one is what a first start finds.
struct Choices {
    DriveChoice drive;
    FileKinds kinds;
    CleaningMode mode;
    ConfigurationSwitches configuration;
    std::vector<std::string> keep = DefaultKeepPatterns();

    bool operator==(const Choices&) const = default;
};

// The pages that a Show switch can leave out.
enum class SwitchedPage { Welcome, Closing, Configuration };

// Every choice as the settings file holds it now. The position reads as 0 when it is
// no number, the level is brought into 0 to 3, and a report mode other than 0
// (disabled) or 1 (create) is "create and view".
Choices LoadSavedChoices();

// The one Show switch, read afresh: the wizard asks each time the page is shown.
bool LoadShowSwitch(SwitchedPage page);

// Next on the drive page: the position, then the mount point it names now (empty when
// nothing is selected).
void SaveDrive(int index, std::string_view mountPoint);
// Next on the file-kind page: temporary, unneeded, installation.
void SaveFileKinds(const FileKinds& kinds);
// Next on the cleaning-mode page: default locations, level, report mode, then the
// trash switch.
void SaveCleaningMode(const CleaningMode& mode);

// The keep list lives in its own section, [Keep]: Count=N and Pattern1 to PatternN,
// one full-path pattern each. Without a Count the default list applies; with one, the
// patterns it counts do, and an empty or missing PatternK is no pattern, so a line
// removed by hand removes that entry, and Count=0 keeps nothing. Count is read as at
// most kMostKeepPatterns.
inline constexpr int kMostKeepPatterns = 1000;
std::vector<std::string> LoadKeepList();
// Writes Count, then each pattern.
void SaveKeepList(const std::vector<std::string>& patterns);
// Writes the default list when the file holds no keep list, so that the user sees it
// there and can remove from it; writes nothing otherwise.
void SaveDefaultKeepListIfMissing();
// Close on the configuration page: the welcome, closing and configuration switches,
// then server mode.
void SaveConfigurationSwitches(const ConfigurationSwitches& switches);
// One Show switch alone: Next on the welcome and closing pages turns their own on.
void SaveShowSwitch(SwitchedPage page, bool show);

// The run sweepkin-run starts from: every value from the choices, the drive empty
// (the saved position is checked against today's drive list first, or --drive given).
OptionValues RunValues(const Choices& choices);

// The trash age a run takes: 0 to this many days. A value in the file outside that,
// or no number, reads as the default.
inline constexpr int kMostTrashDays = 3650;
inline constexpr int kMostCacheDays = 3650;

// Where a choice lives in the file.
struct ChoiceKey {
    std::string_view section;
    std::string_view key;
};
// Every key of the file, in the order of the fields of Choices.
std::span<const ChoiceKey> ChoiceKeys();

}  // namespace sweepkin
