#include "config/choices.h"

#include <algorithm>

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
constexpr ChoiceKey kShowWelcome{"About", "Show"};
constexpr ChoiceKey kShowClosing{"Lisence", "Show"};
constexpr ChoiceKey kShowConfiguration{"Configuration", "Show"};
constexpr ChoiceKey kServerMode{"Configuration", "Server"};

constexpr ChoiceKey kEveryKey[] = {
    kDrive,          kMountPoint, kTemporary,   kUnneeded,    kInstallation,      kCleanDefault,
    kAggressiveness, kReport,     kShowWelcome, kShowClosing, kShowConfiguration, kServerMode,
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

const ChoiceKey& ShowKey(SwitchedPage page) {
    switch (page) {
        case SwitchedPage::Welcome:
            return kShowWelcome;
        case SwitchedPage::Closing:
            return kShowClosing;
        case SwitchedPage::Configuration:
            break;
    }
    return kShowConfiguration;
}

bool ShowDefault(SwitchedPage page) {
    const ConfigurationSwitches defaults;
    switch (page) {
        case SwitchedPage::Welcome:
            return defaults.showWelcome;
        case SwitchedPage::Closing:
            return defaults.showClosing;
        case SwitchedPage::Configuration:
            break;
    }
    return defaults.showConfiguration;
}

}  // namespace

Choices LoadSavedChoices() {
    const Choices defaults;
    Choices choices;

    DriveChoice& drive = choices.drive;
    drive.saved = !ReadText(kDrive, "").empty();
    drive.index = ReadInteger(kDrive, defaults.drive.index);
    drive.mountPointText = ReadText(kMountPoint, "");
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

    ConfigurationSwitches& switches = choices.configuration;
    switches.showWelcome = LoadShowSwitch(SwitchedPage::Welcome);
    switches.showClosing = LoadShowSwitch(SwitchedPage::Closing);
    switches.showConfiguration = LoadShowSwitch(SwitchedPage::Configuration);
    switches.serverMode = ReadBool(kServerMode, defaults.configuration.serverMode);
    return choices;
}

bool LoadShowSwitch(SwitchedPage page) {
    return ReadBool(ShowKey(page), ShowDefault(page));
}

void SaveDrive(int index, std::string_view mountPoint) {
    Settings settings;
    settings.WriteInteger(kDrive.section, kDrive.key, index);
    settings.WriteText(kMountPoint.section, kMountPoint.key, EncodeMountPoint(mountPoint));
}

void SaveFileKinds(const FileKinds& kinds) {
    Settings settings;
    settings.WriteBool(kTemporary.section, kTemporary.key, kinds.temporary);
    settings.WriteBool(kUnneeded.section, kUnneeded.key, kinds.unneeded);
    settings.WriteBool(kInstallation.section, kInstallation.key, kinds.installation);
}

void SaveCleaningMode(const CleaningMode& mode) {
    Settings settings;
    settings.WriteBool(kCleanDefault.section, kCleanDefault.key, mode.cleanDefault);
    settings.WriteInteger(kAggressiveness.section, kAggressiveness.key, mode.aggressiveness);
    settings.WriteInteger(kReport.section, kReport.key, ReportNumber(mode.report));
}

void SaveConfigurationSwitches(const ConfigurationSwitches& switches) {
    SaveShowSwitch(SwitchedPage::Welcome, switches.showWelcome);
    SaveShowSwitch(SwitchedPage::Closing, switches.showClosing);
    SaveShowSwitch(SwitchedPage::Configuration, switches.showConfiguration);
    Settings().WriteBool(kServerMode.section, kServerMode.key, switches.serverMode);
}

void SaveShowSwitch(SwitchedPage page, bool show) {
    const ChoiceKey& at = ShowKey(page);
    Settings().WriteBool(at.section, at.key, show);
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
    };
}

std::span<const ChoiceKey> ChoiceKeys() {
    return kEveryKey;
}

}  // namespace sweepkin
