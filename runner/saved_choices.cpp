#include "runner/saved_choices.h"

#include "engine/text.h"
#include "engine/translate.h"

namespace sweepkin {
namespace {

std::string Resave() {
    return std::string(Translated("Runner",
                                  "; choose the drive again in the wizard (Next on its drive "
                                  "page saves it) or give one with --drive DIR"));
}

}  // namespace

SavedDrive ResolveSavedDrive(const DriveChoice& choice, std::span<const DriveEntry> drives) {
    SavedDrive saved;
    const int index = choice.index;
    // Without a drive the wizard saved, there is no drive to clean: the list's first
    // entry, the wizard's default, is "/" on every machine.
    if (!choice.saved || drives.empty() || index < 0 ||
        static_cast<std::size_t>(index) >= drives.size()) {
        saved.error = "sweepkin-run: " +
                      std::string(Translated(
                          "Runner",
                          "no drive to clean: none saved by the wizard, or the saved one is not "
                          "in the drive list (--list-drives); give one with --drive DIR"));
        return saved;
    }
    const std::string& listed = drives[static_cast<std::size_t>(index)].drive;

    const std::string& encoded = choice.mountPointText;
    if (encoded.empty()) {
        saved.error = "sweepkin-run: " +
                      FormatText(Translated("Runner",
                                            "the saved drive (entry %1) was saved without its "
                                            "mount point, so it cannot be told from another "
                                            "drive at that place in the list"),
                                 {std::to_string(index)}) +
                      Resave();
        return saved;
    }
    const std::optional<std::string>& mountPoint = choice.mountPoint;
    if (!mountPoint) {
        saved.error = "sweepkin-run: " +
                      FormatText(Translated("Runner", "the saved mount point '%1' is not readable"),
                                 {Escaped(encoded)}) +
                      Resave();
        return saved;
    }
    if (*mountPoint != listed) {
        saved.error = "sweepkin-run: " +
                      FormatText(Translated("Runner",
                                            "the saved drive '%1' is no longer entry %2 of the "
                                            "drive list, which is now '%3' (--list-drives)"),
                                 {Escaped(*mountPoint), std::to_string(index), Escaped(listed)}) +
                      Resave();
        return saved;
    }
    saved.drive = listed;
    return saved;
}

SavedDrive ResolveSavedDrive(const DriveChoice& choice, const DriveSources& sources) {
    return ResolveSavedDrive(choice,
                             choice.saved ? ListDrives(sources) : std::vector<DriveEntry>());
}

}  // namespace sweepkin
