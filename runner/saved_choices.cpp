#include "runner/saved_choices.h"

#include <algorithm>

#include "shell/settings.h"

namespace sweepkin {

OptionValues LoadSavedChoices(const DriveSources& sources) {
    OptionValues values;
    // Without a drive the wizard saved, there is no drive to clean: the list's first
    // entry, the wizard's default, is "/" on every machine.
    if (!Settings().ReadText("Drive", "Drive", "").empty()) {
        const std::vector<DriveEntry> drives = ListDrives(sources);
        const int index = Settings().ReadInteger("Drive", "Drive", 0);
        if (index >= 0 && static_cast<std::size_t>(index) < drives.size())
            values.drive = drives[static_cast<std::size_t>(index)].drive;
    }

    values.temporary = Settings().ReadBool("Options", "Temporary", true);
    values.unneeded = Settings().ReadBool("Options", "Unneeded", true);
    values.installation = Settings().ReadBool("Options", "Installation", false);
    values.cleanDefault = Settings().ReadBool("Options", "Default", true);
    values.aggressiveness = std::clamp(Settings().ReadInteger("Options", "Agressivity", 2), 0, 3);
    switch (Settings().ReadInteger("Options", "Report", 2)) {
        case 0:
            values.report = ReportMode::Disabled;
            break;
        case 1:
            values.report = ReportMode::Create;
            break;
        default:
            values.report = ReportMode::View;
            break;
    }
    values.serverMode = Settings().ReadBool("Configuration", "Server", false);
    return values;
}

}  // namespace sweepkin
