#include "config/choices.h"

#include <algorithm>
#include <iterator>

#include "config/drive_list.h"
#include "config/settings.h"

namespace sweepkin {
namespace {

constexpr ChoiceKey kDrive{"Drive", "Drive"};
constexpr ChoiceKey kMountPoint{"Drive", "MountPoint"};
constexpr ChoiceKey kTemporary{"Options", "Temporary"};
constexpr ChoiceKey kUnneeded{"Options", "Unneeded"};
constexpr ChoiceKey kInstallation{"Options", "Installation"};
constexpr ChoiceKey kCleanDefault{"Options", "Default"};
constexpr ChoiceKey kAggressiveness{"Options", "Agressivity"};
constexpr ChoiceKey kReport{"Options", "Report"};
constexpr ChoiceKey kToTrash{"Options", "Trash"};
constexpr ChoiceKey kTrashDays{"Options", "TrashDays"};
constexpr ChoiceKey kCacheDays{"Options", "CacheDays"};
constexpr ChoiceKey kKeepCount{"Keep", "Count"};
constexpr std::string_view kKeepSection = "Keep";
constexpr std::string_view kKeepPatternKey = "Pattern";
constexpr ChoiceKey kShowWelcome{"About", "Show"};
constexpr ChoiceKey kShowClosing{"Lisence", "Show"};
constexpr ChoiceKey kShowConfiguration{"Configuration", "Show"};
constexpr ChoiceKey kServerMode{"Configuration", "Server"};

constexpr ChoiceKey kEveryKey[] = {
    kDrive,        kMountPoint,        kTemporary,      kUnneeded,
    kInstallation, kCleanDefault,      kAggressiveness, kReport,
    kToTrash,      kTrashDays,         kCacheDays,      kShowWelcome,
    kShowClosing,  kShowConfiguration, kServerMode,     kKeepCount,
};

constexpr int kLowestLevel = 0;
constexpr int kHighestLevel = 3;

// The report mode's number in the file, fixed apart from the engine's enumeration.
constexpr int kReportDisabled = 0;
constexpr int kReportCreate = 1;
constexpr int kReportView = 2;

ReportMode ReportFromNumber(int number) {
    switch (number) {
        case kReportDisabled:
            return ReportMode::Disabled;
        case kReportCreate:
            return ReportMode::Create;
        default:
            return ReportMode::View;
    }
}

int ReportNumber(ReportMode mode) {
    switch (mode) {
        case ReportMode::Disabled:
            return kReportDisabled;
        case ReportMode::Create:
            return kReportCreate;
        case ReportMode::View:
            break;
    }
    return kReportView;
}

std::string ReadText(const ChoiceKey& at, std::string_view defaultValue) {
    return Settings().ReadText(at.section, at.key, defaultValue);
}
int ReadInteger(const ChoiceKey& at, int defaultValue) {
    return Settings().ReadInteger(at.section, at.key, defaultValue);
}
bool ReadBool(const ChoiceKey& at, bool defaultValue) {
    return Settings().ReadBool(at.section, at.key, defaultValue);
}

void WriteText(const ChoiceKey& at, std::string_view value) {
    Settings().WriteText(at.section, at.key, value);
}
void WriteInteger(const ChoiceKey& at, int value) {
    Settings().WriteInteger(at.section, at.key, value);
}
void WriteBool(const ChoiceKey& at, bool value) {
    Settings().WriteBool(at.section, at.key, value);
}

// The Show switches, in the order the configuration page saves them.
struct ShowSwitch {
    SwitchedPage page;
    ChoiceKey at;
    bool ConfigurationSwitches::*field;
};
constexpr ShowSwitch kShowSwitches[] = {
    {SwitchedPage::Welcome, kShowWelcome, &ConfigurationSwitches::showWelcome},
    {SwitchedPage::Closing, kShowClosing, &ConfigurationSwitches::showClosing},
    {SwitchedPage::Configuration, kShowConfiguration, &ConfigurationSwitches::showConfiguration},
};

const ShowSwitch& SwitchOf(SwitchedPage page) {
    return *std::find_if(std::begin(kShowSwitches), std::end(kShowSwitches),
                         [page](const ShowSwitch& s) { return s.page == page; });
}

}  // namespace

Choices LoadSavedChoices() {
    const Choices defaults;
    Choices choices;

    // The position is checked against the mount point saved beside it, so both come
    // from the one file that holds the position (Settings::FileHolding).
    DriveChoice& drive = choices.drive;
    const Settings driveFile = Settings().FileHolding(kDrive.section, kDrive.key);
    drive.saved = !driveFile.ReadText(kDrive.section, kDrive.key, "").empty();
    drive.index = driveFile.ReadInteger(kDrive.section, kDrive.key, defaults.drive.index);
    drive.mountPointText = driveFile.ReadText(kMountPoint.section, kMountPoint.key, "");
    drive.mountPoint = DecodeMountPoint(drive.mountPointText);

    FileKinds& kinds = choices.kinds;
    kinds.temporary = ReadBool(kTemporary, defaults.kinds.temporary);
    kinds.unneeded = ReadBool(kUnneeded, defaults.kinds.unneeded);
    kinds.installation = ReadBool(kInstallation, defaults.kinds.installation);

    CleaningMode& mode = choices.mode;
    mode.cleanDefault = ReadBool(kCleanDefault, defaults.mode.cleanDefault);
    mode.aggressiveness = std::clamp(ReadInteger(kAggressiveness, defaults.mode.aggressiveness),
                                     kLowestLevel, kHighestLevel);
    mode.report = ReportFromNumber(ReadInteger(kReport, ReportNumber(defaults.mode.report)));
    mode.toTrash = ReadBool(kToTrash, defaults.mode.toTrash);
    mode.trashDays = ReadInteger(kTrashDays, defaults.mode.trashDays);
    if (mode.trashDays < 0 || mode.trashDays > kMostTrashDays)
        mode.trashDays = defaults.mode.trashDays;
    mode.cacheDays = ReadInteger(kCacheDays, defaults.mode.cacheDays);
    if (mode.cacheDays < 0 || mode.cacheDays > kMostCacheDays)
        mode.cacheDays = defaults.mode.cacheDays;

    ConfigurationSwitches& switches = choices.configuration;
    for (const ShowSwitch& show : kShowSwitches) switches.*show.field = LoadShowSwitch(show.page);
    switches.serverMode = ReadBool(kServerMode, defaults.configuration.serverMode);
    choices.keep = LoadKeepList();
    return choices;
}

bool LoadShowSwitch(SwitchedPage page) {
    const ShowSwitch& show = SwitchOf(page);
    return ReadBool(show.at, ConfigurationSwitches().*show.field);
}

void SaveDrive(int index, std::string_view mountPoint) {
    WriteInteger(kDrive, index);
    WriteText(kMountPoint, EncodeMountPoint(mountPoint));
}

void SaveFileKinds(const FileKinds& kinds) {
    WriteBool(kTemporary, kinds.temporary);
    WriteBool(kUnneeded, kinds.unneeded);
    WriteBool(kInstallation, kinds.installation);
}

void SaveCleaningMode(const CleaningMode& mode) {
    WriteBool(kCleanDefault, mode.cleanDefault);
    WriteInteger(kAggressiveness, mode.aggressiveness);
    WriteInteger(kReport, ReportNumber(mode.report));
    WriteBool(kToTrash, mode.toTrash);
}

std::vector<std::string> DefaultKeepPatterns() {
    // Keys and credentials: gpg keeps its only automatic backup of the keyring as
    // pubring.kbx~, which the unneeded kind would take.
    return {"/var/lib/dpkg", "/var/lib/rpm", "/var/lib/pacman", "**/.git",
            "**/.hg",        "**/.svn",      "**/.gnupg",       "**/.ssh"};
}

std::vector<std::string> LoadKeepList() {
    // Count and its patterns are one list: all of it comes from the file that holds
    // Count, never a user's Count over the machine's patterns (Settings::FileHolding).
    const Settings settings = Settings().FileHolding(kKeepCount.section, kKeepCount.key);
    const int count = settings.ReadInteger(kKeepCount.section, kKeepCount.key, -1);
    if (count < 0) return DefaultKeepPatterns();
    std::vector<std::string> patterns;
    for (int i = 1; i <= std::min(count, kMostKeepPatterns); ++i) {
        std::string pattern =
            settings.ReadText(kKeepSection, std::string(kKeepPatternKey) + std::to_string(i), "");
        if (!pattern.empty()) patterns.push_back(std::move(pattern));
    }
    return patterns;
}

void SaveKeepList(const std::vector<std::string>& patterns) {
    WriteInteger(kKeepCount, static_cast<int>(patterns.size()));
    Settings settings;
    for (std::size_t i = 0; i < patterns.size(); ++i)
        settings.WriteText(kKeepSection, std::string(kKeepPatternKey) + std::to_string(i + 1),
                           patterns[i]);
}

void SaveDefaultKeepListIfMissing() {
    if (ReadText(kKeepCount, "").empty()) SaveKeepList(DefaultKeepPatterns());
}

void SaveConfigurationSwitches(const ConfigurationSwitches& switches) {
    for (const ShowSwitch& show : kShowSwitches) SaveShowSwitch(show.page, switches.*show.field);
    WriteBool(kServerMode, switches.serverMode);
}

void SaveShowSwitch(SwitchedPage page, bool show) {
    WriteBool(SwitchOf(page).at, show);
}

OptionValues RunValues(const Choices& choices) {
    // Every field named, so that no default of the engine's decides a run.
    return OptionValues{
        .drive = {},
        .temporary = choices.kinds.temporary,
        .unneeded = choices.kinds.unneeded,
        .installation = choices.kinds.installation,
        .cleanDefault = choices.mode.cleanDefault,
        .aggressiveness = choices.mode.aggressiveness,
        .report = choices.mode.report,
        .serverMode = choices.configuration.serverMode,
        .toTrash = choices.mode.toTrash,
        .keep = choices.keep,
        .trashDays = choices.mode.trashDays,
        .cacheDays = choices.mode.cacheDays,
    };
}

std::span<const ChoiceKey> ChoiceKeys() {
    return kEveryKey;
}

}  // namespace sweepkin
