/*
 * Builds the wizard's wording as plain strings and answers a few page rules, keeping no state
 * between calls. A typical text starts as an English literal, goes through Translated with its
 * page's context, and only then through FormatText, which puts values such as the version, a drive
 * or a count in place of %1 and %2. Translation comes first because the lookup needs the literal
 * with its markers still in it. The selection rules return a list position or -1, and
 * ReviewCleanQuestion returns an empty string when nothing has to be asked.
 */
#include "config/page_texts.h"

#include <algorithm>

#include "engine/human_size.h"
#include "engine/report_log.h"
#include "engine/run_recap.h"
#include "engine/text.h"
#include "engine/translate.h"
#include "sweepkin/version.h"

namespace sweepkin {

std::string WelcomeText() {
    return FormatText(
        Translated("WelcomePage",
                   "Welcome to Sweepkin Version %1!\n\n"
                   "Sweepkin is a program specially designed to help you in the task of "
                   "maintaining your hard disk.\n\n"
                   "It has the ability to easily remove your temporary, unneeded and "
                   "installation files.\n\n"
                   "Next you will be asked for the drive to clean and for the options you "
                   "want to use.\n\n"
                   "We encourage you to run Sweepkin at least once a week in order to keep "
                   "your system performing well and avoid the slowdown that an excess of "
                   "unneeded files on your hard disk brings."),
        {SWEEPKIN_VERSION_MAJOR_MINOR});
}

// Two separate lookups are joined here: only the first holds a marker, so only that one passes
// through FormatText.
std::string CreditsText() {
    return FormatText(Translated("WelcomePage", "Sweepkin \nVersion %1 \nBuild 45\n\n\n"),
                      {SWEEPKIN_VERSION_MAJOR_MINOR}) +
           std::string(Translated("WelcomePage", "By The Sweepkin developers"));
}

// A summary of LICENSE, with where to reach the project.
std::string TermsText() {
    return FormatText(
        Translated("ClosingPage",
                   "Sweepkin is free software under the MIT License.\n%1\n\n"
                   "You may use, copy, modify, merge, publish, distribute, sublicense and "
                   "sell copies of it, free of charge, provided this copyright notice and the "
                   "permission notice are kept in all copies or substantial portions of "
                   "it.\n\n"
                   "Sweepkin is provided \"as is\", without warranty of any kind. In no event "
                   "shall the authors be liable for any claim, damages or other liability "
                   "arising from its use.\n\n"
                   "Questions, bug reports and ideas:\n"
                   "the issue tracker of the Sweepkin project"),
        {SWEEPKIN_COPYRIGHT});
}

std::string NoDriveMessage() {
    return std::string(Translated("DrivePage", "No drive was found to clean.\n"));
}

// The valid range is 0 to count - 1: with three entries a saved 2 gives 2, while 3 or a negative
// position gives -1. An empty box has no valid position, so it always gives -1.
int DrivePositionToSelect(int savedIndex, int count) {
    return savedIndex >= 0 && savedIndex < count ? savedIndex : -1;
}

// A position alone names another drive once a mount sorting earlier appears.
int DriveToSelect(const DriveChoice& saved, const std::vector<std::string>& mountPoints) {
    const int count = static_cast<int>(mountPoints.size());
    // The test is on the saved text, not on the decoded mountPoint, so this fallback serves only a
    // choice that recorded no mount point at all.
    if (saved.mountPointText.empty()) return DrivePositionToSelect(saved.index, count);
    // Text was saved but yields no usable mount point. Falling back to the position here could
    // select a different drive from the one chosen, so nothing is selected.
    if (!saved.mountPoint) return -1;
    // The comparison is exact, and the first match wins if a mount point is listed twice.
    const auto found = std::find(mountPoints.begin(), mountPoints.end(), *saved.mountPoint);
    return found == mountPoints.end() ? -1 : static_cast<int>(found - mountPoints.begin());
}

// Prefers the decoded mount point and falls back to the raw saved text, so that the user still
// sees what was stored when it could not be decoded. Either form goes through Escaped before it is
// shown.
std::string SavedDriveMissingText(const DriveChoice& saved) {
    return FormatText(Translated("DrivePage",
                                 "The drive chosen last time, %1, is not in the list now. "
                                 "Choose the drive to clean."),
                      {Escaped(saved.mountPoint ? *saved.mountPoint : saved.mountPointText)});
}

// A kind added to FileKinds must be added here too, or marking that kind alone would count as
// marking none.
bool AnyKindMarked(const FileKinds& kinds) {
    return kinds.temporary || kinds.unneeded || kinds.installation;
}

std::string NoKindMessage() {
    return std::string(
        Translated("FileKindsPage",
                   "Probably you may want to delete some kind of files\nfrom your system.\n"));
}

std::string InstallationQuestion() {
    return std::string(
        Translated("FileKindsPage",
                   "If you select to delete your installation\nfiles, you will not be able to "
                   "reinstall the software using those\nfiles.\n\nAre you sure you want to "
                   "clean this kind of files?"));
}

ButtonText ProcessNextButton(ProcessStage stage) {
    switch (stage) {
        case ProcessStage::Ready:
            return {std::string(Translated("ProcessPage", "&Clean")),
                    std::string(Translated("ProcessPage", "Clean disk"))};
        case ProcessStage::Running:
            return {std::string(Translated("ProcessPage", "&Cancel")),
                    std::string(Translated("ProcessPage", "Cancel the current process"))};
        // Finished leaves the switch for the return below, which also gives a value outside the
        // enumeration a usable button.
        case ProcessStage::Finished:
            break;
    }
    return {std::string(Translated("ProcessPage", "&Next")),
            std::string(Translated("ProcessPage", "Next page"))};
}

// The recap is appended after the translated sentence rather than passed as a marker value, with a
// blank line between the two.
std::string ReadyText(const CleanOptions& options) {
    return std::string(Translated("ProcessPage",
                                  "As soon as you click on the Clean button, Sweepkin will "
                                  "proceed to clean the selected files from the selected "
                                  "drive")) +
           "\n\n" + FormatRunRecap(options);
}

std::string RunningText(std::string_view shownDrive) {
    return FormatText(Translated("ProcessPage",
                                 "Sweepkin is now cleaning files for drive %1\n\nPlease, be "
                                 "patient, this could take several minutes"),
                      {shownDrive});
}

std::string ChooseDriveFirstMessage() {
    return std::string(Translated("ProcessPage", "Choose a drive to clean first.\n"));
}

std::string CannotOpenDriveMessage(std::string_view shownDrive) {
    return FormatText(Translated("ProcessPage", "Sweepkin cannot open drive %1.\n"), {shownDrive});
}

std::string PutBackButtonNote() {
    return std::string(Translated(
        "ProcessPage",
        "Here, the Put back button below puts every entry of this run back in one step."));
}

std::string AdministratorLogNote(std::string_view shownDrive) {
    std::string log(shownDrive);
    // A drive at "/" already ends in the separator, so the log's name follows directly;
    // "/mnt/data" first becomes "/mnt/data/".
    if (!log.ends_with('/')) log += '/';
    log += kReportLogName;
    return FormatText(Translated("ProcessPage",
                                 "The report log, %1, belongs to the administrator: you cannot "
                                 "read it without the administrator's rights."),
                      {log});
}

// Here `hidden` is the part of `count` that the filter keeps out of sight, not an addition to it.
// Moving 5 entries to the trash with 2 hidden asks about 5 entries, then adds that 2 of them are
// hidden; with none hidden, the result is empty.
std::string ReviewCleanQuestion(std::int64_t count, std::int64_t bytes, std::int64_t hidden,
                                bool toTrash) {
    if (toTrash && hidden == 0) return {};
    const std::string size = HumanSize(bytes);
    const std::string number = std::to_string(count);
    // Singular and plural are whole sentences with their own lookups, because a translation may
    // need to change more than the noun. The number and size keep the same marker order in all
    // four.
    std::string text =
        toTrash ? FormatText(count == 1
                                 ? Translated("ReviewDialog", "Move %1 entry, %2, to the trash?")
                                 : Translated("ReviewDialog", "Move %1 entries, %2, to the trash?"),
                             {number, size})
                : FormatText(
                      count == 1
                          ? Translated("ReviewDialog",
                                       "Remove %1 entry, %2, for good? It cannot be put back.")
                          : Translated("ReviewDialog",
                                       "Remove %1 entries, %2, for good? They cannot be put back."),
                      {number, size});
    if (hidden > 0)
        text += " " +
                FormatText(hidden == 1
                               ? Translated("ReviewDialog", "%1 of them is hidden by the filter.")
                               : Translated("ReviewDialog", "%1 of them are hidden by the filter."),
                           {std::to_string(hidden)});
    return text;
}

namespace {

// The folder part of a path, either separator; "/" stays the root.
std::string FolderOf(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    // A bare file name has no folder part, so it stands for the current folder.
    if (slash == std::string_view::npos) return ".";
    // For "/Sweepkin.ini" the separator is at 0, and cutting there would leave an empty string, so
    // one character is kept.
    return std::string(path.substr(0, slash == 0 ? 1 : slash));
}

// `path` without trailing slashes ("/" stays), as a user's home may be given.
std::string_view WithoutTrailingSlash(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    // The result is a view into the caller's text and must not outlive it.
    return path;
}

}  // namespace

std::string ConfigurationWarning(std::string_view settingsPath, std::string_view home) {
    std::string folder = FolderOf(settingsPath);
    const std::string_view homeRoot = WithoutTrailingSlash(home);
    // An empty home is a prefix of every path and would turn "/etc/x" into "~/etc/x". A home of
    // "/" is left out as well, so that the root folder is not shown as "~".
    if (!homeRoot.empty() && homeRoot != "/" && folder.starts_with(homeRoot)) {
        const std::string_view rest = std::string_view(folder).substr(homeRoot.size());
        // A shared prefix is not enough; it must end at a folder boundary. With home "/home/user",
        // the folder "/home/user/.config" leaves "/.config" and becomes "~/.config", while
        // "/home/user2/.config" leaves "2/.config" and stays whole. `rest` points into `folder`,
        // so the new string is built completely before it is assigned; `rest` must not be used
        // after that.
        if (rest.empty() || rest.front() == '/') folder = "~" + std::string(rest);
    }
    return FormatText(Translated("ConfigurationPage",
                                 "If you select not to show the configuration\n"
                                 "screen, you showld manually edit the Sweepkin.ini file in "
                                 "your\n%1 directory or remove it, in order to change the "
                                 "program\nconfiguration again.\n\n"
                                 "Are you sure you want not to show the configuration screen "
                                 "any more?"),
                      {folder});
}

}  // namespace sweepkin
