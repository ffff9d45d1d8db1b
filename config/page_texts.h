// What the wizard's pages say and decide beyond their layout, for every toolkit the
// pages are drawn with (the Qt pages, the Win32 pages): the texts built from the
// user's choices and the program's facts, the messages the pages show, and the few
// rules a page applies to its controls. Each text is in the user's language, looked
// up in the context of the page that shows it, so a text keeps the translation it has
// in that page's form.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/choices.h"
#include "engine/run_options.h"

namespace sweepkin {

// The welcome page's greeting, with the version.
std::string WelcomeText();
// The internal information behind the welcome page's picture.
std::string CreditsText();
// The closing page's summary of the distribution terms, with the copyright line.
std::string TermsText();

// The drive page's message when there is no drive at all.
std::string NoDriveMessage();
// The position to select in a drive box of `count` entries for the saved position:
// -1 (nothing) when it lies outside the box.
int DrivePositionToSelect(int savedIndex, int count);
// The entry to select among `mountPoints` (the box's, in order) for the saved choice:
// the one with the saved mount point wherever it now stands, or -1 when it is not
// listed; by the saved position only where no mount point was saved.
int DriveToSelect(const DriveChoice& saved, const std::vector<std::string>& mountPoints);
// Said on the drive page when the saved drive is not in the list.
std::string SavedDriveMissingText(const DriveChoice& saved);

// The file-kind page goes on only with a kind marked; otherwise it says so.
bool AnyKindMarked(const FileKinds& kinds);
std::string NoKindMessage();
// Asked when the installation kind is marked.
std::string InstallationQuestion();

// The process page's stages: ready to start a run, running, finished.
enum class ProcessStage { Ready, Running, Finished };
struct ButtonText {
    std::string caption;  // with the & of its shortcut
    std::string toolTip;
};
// The process page's Next button in each stage: Clean, Cancel, Next.
ButtonText ProcessNextButton(ProcessStage stage);
// The ready page: the promise of the Clean button, then the run the choices make.
std::string ReadyText(const CleanOptions& options);
// "Sweepkin is now cleaning files for drive <drive>" and the plea for patience; the
// drive as shown (escaped).
std::string RunningText(std::string_view shownDrive);
// Clean with no drive chosen.
std::string ChooseDriveFirstMessage();
// The drive went away since it was chosen: nothing was touched.
std::string CannotOpenDriveMessage(std::string_view shownDrive);

// After a run to the trash whose report the page keeps: the notes name the
// command line's way back; this names the page's own.
std::string PutBackButtonNote();
// After a run as administrator that created its report log: the log is the
// administrator's, readable by no one else, at the drive's root.
std::string AdministratorLogNote(std::string_view shownDrive);

// The review window's question before "Clean checked": always for a removing run,
// and for a run to the trash where the filter hides some of the checked entries;
// empty when there is nothing to ask. It names what is hidden.
std::string ReviewCleanQuestion(std::int64_t count, std::int64_t bytes, std::int64_t hidden,
                                bool toTrash);

// The question asked when the configuration page is switched off; it names the folder
// that holds the settings file (the part of `settingsPath` before its last separator),
// with the home folder written as "~" where the folder lies in `home` (POSIX paths).
std::string ConfigurationWarning(std::string_view settingsPath, std::string_view home);

}  // namespace sweepkin
