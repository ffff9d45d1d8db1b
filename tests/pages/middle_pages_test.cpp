// The drive, file-kind and cleaning-mode pages, headless: their controls, the
// settings they load at start and write on Next (out-of-range values included), the
// drive information, the file-kind page's refusal and installation warning.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QProgressBar>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <regex>

#include "pages/process_page.h"
#include "wizard_fixture.h"

namespace sweepkin {
namespace {

// Each test sets drives_ and the settings text first and only then calls Start or WalkTo, because
// the pages read both when the wizard starts. It then works the controls by object name, presses
// Next, and compares what the page shows with what Setting reads back from the file. Message boxes
// are answered from boxes_.Queue and recorded in boxes_.shown, so an answer has to be queued
// before the click that raises the question.
class MiddlePagesTest : public WizardTest {
  protected:
    // Looks the control up anew on each call, as the helpers below do, so a loop that walks to the
    // page once per case does not keep a pointer from the case before.
    QComboBox* Drives() const { return Control<QComboBox>(PageId::Drive, "driveBox"); }
    QCheckBox* Check(PageId id, const char* name) const { return Control<QCheckBox>(id, name); }
    QSlider* AggressivenessSlider() const {
        return Control<QSlider>(PageId::CleaningMode, "aggressivenessSlider");
    }
    // Returns the object name of the first checked button in the order listed, or "none". As a
    // std::string it is compared by content in EXPECT_EQ, where two const char pointers would be
    // compared by address.
    std::string CheckedReport() const {
        for (const char* name : {"reportDisabledButton", "reportCreateButton", "reportViewButton"})
            if (Control<QRadioButton>(PageId::CleaningMode, name)->isChecked()) return name;
        return "none";
    }
};

TEST_F(MiddlePagesTest, ControlsStandAtTheirPlacesWithTheirCaptionsAndHints) {
    // The hints used twice are named here, so that a check box and its description, or the slider
    // and its label, are held to the very same text.
    const char* const temporary = "Clean *.tmp; *.$$$; ~*";
    const char* const unneeded =
        "Clean *.$$$; *.bak; *.old; *.fts; *.gid; *.hst; *.log; *~; empty files, but not markers "
        "such as .gitkeep";
    const char* const installation = "Clean *.cab; *_";
    const char* const defaults =
        "The drive's trash (.Trash/UID, .Trash-UID, your own trash when it is on the drive): what "
        "went there more than TrashDays days ago (7 unless set in Sweepkin.ini); everything in "
        "$TEMP and $TMP; cached files: what in your cache folder (~/.cache), in folders tagged "
        "with CACHEDIR.TAG and in npm's cache has not changed for CacheDays days (7 unless set "
        "in Sweepkin.ini), thumbnails of files that are gone and, as the administrator, "
        "downloaded package archives";
    const char* const aggressivenessTip =
        "Aggressiveness level (from lower to higher); the installed system's files and entries "
        "on the keep list ([Keep] in Sweepkin.ini) are never touched";
    // Each row gives the page, the object name, the place as x, y, width and height, the caption
    // and the hint. The places fit together: temporaryBox starts at 63 and is 17 high, so
    // temporaryLabel begins at 80. A nullptr caption stands where no fixed text is expected, as
    // for the slider or the drive information, which changes with the choice.
    const ControlPlace cases[] = {
        {PageId::Drive, "instructionsLabel", {201, 0, 270, 50}, "Choose a drive to clean", "Drive"},
        {PageId::Drive, "driveInformationLabel", {201, 165, 270, 75}, nullptr, "Drive information"},
        {PageId::Drive, "driveBox", {250, 90, 179, 19}, nullptr, "Available drives"},
        {PageId::FileKinds,
         "instructionsLabel",
         {201, 0, 270, 50},
         "Mark the kind of files you want to be purged from the desired disk",
         "Options"},
        {PageId::FileKinds,
         "temporaryLabel",
         {233, 80, 239, 40},
         "Temporary files are files that your system uses for a short period of time and then "
         "does not use any more.",
         temporary},
        {PageId::FileKinds,
         "unneededLabel",
         {233, 143, 240, 40},
         "Unneeded files are files that your system needed in the past for a particular task, "
         "but that are currently not needed.",
         unneeded},
        {PageId::FileKinds,
         "installationLabel",
         {233, 208, 240, 40},
         "Installation files are archives that software was installed from, not needed once it "
         "is installed. The installed system's files are never removed.",
         installation},
        {PageId::FileKinds,
         "temporaryBox",
         {214, 63, 259, 17},
         "Clean &Temporary files",
         temporary},
        {PageId::FileKinds, "unneededBox", {214, 126, 259, 17}, "Clean &Unneeded files", unneeded},
        {PageId::FileKinds,
         "installationBox",
         {214, 191, 259, 17},
         "Clean &Installation files",
         installation},
        {PageId::CleaningMode,
         "instructionsLabel",
         {201, 0, 270, 50},
         "Mark the kind of files you want to be purged from the desired disk",
         "Options"},
        {PageId::CleaningMode,
         "defaultLocationsLabel",
         {233, 80, 239, 40},
         "Default files are: the drive's trash (older entries), $TEMP, $TMP, cached files",
         defaults},
        {PageId::CleaningMode,
         "aggressivenessLabel",
         {215, 129, 65, 17},
         "Agressivity",
         aggressivenessTip},
        {PageId::CleaningMode, "reportLabel", {216, 180, 65, 17}, "Report", "Report generation"},
        {PageId::CleaningMode,
         "defaultLocationsBox",
         {214, 63, 259, 17},
         "&Clean Default",
         defaults},
        {PageId::CleaningMode,
         "reportDisabledButton",
         {289, 174, 177, 17},
         "D&isabled",
         "Disable report generation"},
        {PageId::CleaningMode,
         "reportCreateButton",
         {289, 190, 177, 17},
         "&Create",
         "Create report"},
        {PageId::CleaningMode,
         "reportViewButton",
         {289, 206, 177, 17},
         "Create and &view",
         "Create report and view report"},
        {PageId::CleaningMode,
         "aggressivenessSlider",
         {289, 123, 176, 22},
         nullptr,
         aggressivenessTip},
        {PageId::CleaningMode,
         "trashBox",
         {214, 228, 259, 17},
         "Move to the &trash instead of removing",
         "Removed files go to the drive's trash, from where a file manager puts them back; "
         "their space is freed when the trash is emptied. Folders on the keep list ([Keep] in "
         "Sweepkin.ini) are never touched"},
        {PageId::Process,
         "instructionsLabel",
         {201, 0, 270, 145},
         "As soon as you click on the Clean button, Sweepkin will proceed to clean the selected "
         "files from the selected drive",
         "Process"},
        {PageId::Process, "progressBar", {205, 178, 265, 16}, nullptr, "Process progress"},
    };
    // One Start is enough for the four pages in the table: controls can be looked up on pages the
    // wizard has not reached yet.
    Start();
    ExpectControlPlaces(cases);
    // The descriptions are italic, the instructions bold, the rest regular.
    EXPECT_TRUE(Control(PageId::FileKinds, "temporaryLabel")->font().italic());
    EXPECT_TRUE(Control(PageId::CleaningMode, "defaultLocationsLabel")->font().italic());
    EXPECT_FALSE(Control(PageId::Drive, "driveInformationLabel")->font().bold());
    EXPECT_FALSE(Control(PageId::CleaningMode, "aggressivenessLabel")->font().italic());
    EXPECT_FALSE(Drives()->isEditable());

    const QSlider* slider = AggressivenessSlider();
    EXPECT_EQ(slider->orientation(), Qt::Horizontal);
    // The range 0 to 3 is also what out-of-range settings are brought into when the page loads, so
    // a change here has to be matched in the cleaning-mode cases below.
    EXPECT_EQ(slider->minimum(), 0);
    EXPECT_EQ(slider->maximum(), 3);
    EXPECT_EQ(slider->singleStep(), 1);
    // Qt's default page step is 10, which would jump across the whole range of 0 to 3 at once.
    EXPECT_EQ(slider->pageStep(), 1);
    EXPECT_EQ(slider->tickInterval(), 1);
    EXPECT_EQ(slider->tickPosition(), QSlider::TicksBelow);

    // The progress bar stays hidden until the first Clean.
    EXPECT_FALSE(
        Control<QProgressBar>(PageId::Process, "progressBar")->isVisibleTo(Page(PageId::Process)));
}

// ---- drive page ------------------------------------------------------------------

TEST_F(MiddlePagesTest, DriveBoxListsTheGivenDrivesWithTheirMountPoints) {
    const std::string other = tree_.Dir("other drive");
    // The entry's text is longer than its mount point, so the loop below can tell the two apart:
    // the text has to be the item's caption and the bare mount point its data.
    drives_.push_back({other + " server:/export", other, kDriveNetwork});
    Start();
    ASSERT_EQ(Drives()->count(), 2);
    // Entry 0 is the fixture's own drive, entry 1 the one added above; the box has to keep the
    // order of drives_, since the saved position counts on it.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Drives()->itemText(i).toStdString(), drives_[i].text);
        EXPECT_EQ(Drives()->itemData(i).toString().toStdString(), drives_[i].drive);
    }
}

// The saved drive is selected by its mount point wherever it now stands; only
// settings without one fall back to the position. Next saves both, the mount point
// encoded, for sweepkin-run to check the position against.
TEST_F(MiddlePagesTest, DriveSettingSelectsByMountPointAndNextWritesThePositionAndMountPoint) {
    // The space in the name makes the encoded mount point differ from the plain one, so a page
    // that saved or compared the wrong form would fail.
    drives_.push_back({tree_.Dir("second drive"), tree_.Path("second drive"), kDriveRemovable});
    const std::string first = drive_;
    // The settings file holds a space as a backslash and its octal code 040; the doubled backslash
    // is only C++ escaping.
    const std::string second = tree_.Root() + "/second\\040drive";
    const std::string gone = tree_.Root() + "/gone\\040drive";
    // The position and the mount point are set against each other on purpose. With Drive=7 and the
    // second drive's mount point, the position is beyond the list but the mount point is found, so
    // index 1 is selected and "1" is written. With Drive=0 and a mount point that is not listed,
    // the position would fit, yet nothing is selected and "-1" is written with an empty mount
    // point.
    const struct {
        std::string file;
        int selected;
        const char* written;
        std::string mountPoint;
        std::string missing;  // the saved drive the page says is not there
    } cases[] = {
        // No mount point saved: by position.
        {"", 0, "0", first, ""},
        {"[Drive]\nDrive=1\n", 1, "1", second, ""},
        {"[Drive]\nDrive=2\n", -1, "-1", "", ""},  // beyond the list: nothing selected
        {"[Drive]\nDrive=-1\n", -1, "-1", "", ""},
        {"[Drive]\nDrive=C:\n", 0, "0", first, ""},  // no number: the default
        {"[Drive]\nDrive=0x1\n", 1, "1", second, ""},
        // The saved mount point listed where it was saved, and moved.
        {"[Drive]\nDrive=1\nMountPoint=" + second + "\n", 1, "1", second, ""},
        {"[Drive]\nDrive=1\nMountPoint=" + first + "\n", 0, "0", first, ""},
        {"[Drive]\nDrive=7\nMountPoint=" + second + "\n", 1, "1", second, ""},
        // Gone, or not readable: nothing selected, whatever the position names.
        {"[Drive]\nDrive=0\nMountPoint=" + gone + "\n", -1, "-1", "", tree_.Root() + "/gone drive"},
        {"[Drive]\nDrive=0\nMountPoint=/bad\\9\n", -1, "-1", "", "/bad\\\\9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        WriteSettings(c.file);
        WalkTo(PageId::Drive);
        EXPECT_EQ(Drives()->currentIndex(), c.selected);
        const std::string information = Text(PageId::Drive, "driveInformationLabel");
        // A position beyond the list, such as Drive=2 without a mount point, selects nothing
        // either, but there is no name to report, so the message must not appear.
        if (c.missing.empty()) {
            EXPECT_EQ(information.find("is not in the list"), std::string::npos) << information;
        } else {
            // The message shows the saved name decoded: /gone\040drive in the file reads "/gone
            // drive" here. The name /bad\9 holds no valid octal code, and its backslash is shown
            // doubled.
            EXPECT_EQ(information, "The drive chosen last time, " + c.missing +
                                       ", is not in the list now. Choose the drive to clean.");
        }
        // Next goes on even with nothing selected; refusing such a choice is left to Clean on the
        // process page.
        Next(PageId::Drive);
        EXPECT_EQ(VisiblePages(), std::vector<PageId>{PageId::FileKinds});
        EXPECT_EQ(Setting("Drive", "Drive"), c.written);
        // Where nothing was written, Setting answers "(none)", as the test without drives shows,
        // so an empty string here asks for a key that was written with no value.
        EXPECT_EQ(Setting("Drive", "MountPoint"), c.mountPoint);
    }
    // A saved drive that is not listed is reported in the label alone, without a message box.
    EXPECT_TRUE(boxes_.shown.empty());

    // Once the user chooses a drive, the page describes it.
    WriteSettings("[Drive]\nDrive=0\nMountPoint=" + gone + "\n");
    WalkTo(PageId::Drive);
    Drives()->setCurrentIndex(1);
    // rfind with position 0 matches only at the very start, so this is a prefix test; the type and
    // sizes that follow depend on the machine.
    EXPECT_EQ(Text(PageId::Drive, "driveInformationLabel")
                  .rfind("Drive " + tree_.Path("second drive"), 0),
              0u);
}

// A mount point need not be UTF-8: the box shows it escaped, and the drive the run
// works on, and the one saved, are its very bytes.
TEST_F(MiddlePagesTest, MountPointThatIsNoUtf8ComesBackByteExact) {
    testing::TempTree listed("/tmp");  // the drive list leaves out mounts under /dev
    // None of these bytes makes valid UTF-8 here: 0xE9 opens a three-byte sequence but a space
    // follows, and 0xFF and 0xFE never occur in UTF-8.
    const std::string odd = listed.Dir("caf\xe9 \xff\xfe");
    listed.File("caf\xe9 \xff\xfe/junk.tmp");
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before ListDrives reads it. The lines follow the kernel's mountinfo format, in which
    // the mount point is the fifth field and a space in it is written as \040.
    std::ofstream(listed.Path("mountinfo"))
        << "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n"
        << "2 1 0:50 / " << listed.Root() << "/caf\xe9\\040\xff\xfe rw - tmpfs tmpfs rw\n";
    DriveSources sources;
    sources.mountInfo = listed.Path("mountinfo");
    // The sysfs and label folders named here are never created, and probing is off, so the list
    // rests on the mountinfo file above and not on the machine's own devices.
    sources.sysfs = listed.Path("no-sys");
    sources.byLabel = listed.Path("no-labels");
    sources.probeDevices = false;
    drives_ = ListDrives(sources);
    // An ASSERT, because the next line reads drives_[1] and would run past the end of a shorter
    // list. Entry 0 is the root, entry 1 the odd folder, which is why the settings below say
    // Drive=1.
    ASSERT_EQ(drives_.size(), 2u);
    ASSERT_EQ(drives_[1].drive, odd);

    // Default=0 leaves the trash, $TEMP and the caches out of the run, so it keeps to the test's
    // own folder. Agressivity=0 makes it a run that only lists, and Report=1 creates the log
    // without opening it.
    WriteSettings("[Drive]\nDrive=1\n[Options]\nAgressivity=0\nDefault=0\nReport=1\n");
    WalkTo(PageId::Process);
    // Each byte that is not UTF-8 is shown as \x and two capital hex digits, so the caption cannot
    // be turned back into the path by simply reading it.
    EXPECT_EQ(Drives()->currentText().toStdString(), listed.Root() + "/caf\\xE9 \\xFF\\xFE");
    EXPECT_EQ(Text(PageId::Drive, "driveInformationLabel")
                  .rfind("Drive " + listed.Root() + "/caf\\xE9 \\xFF\\xFE (", 0),
              0u);
    // The path for the run has to come from the item's bytes and not from the escaped caption,
    // which names no folder on the disk.
    EXPECT_EQ(WizardCleanOptions(*wizard_).Drive(), odd);
    // The saved form is encoded, so it is decoded before it is compared; the round trip must give
    // back the same bytes.
    EXPECT_EQ(DecodeMountPoint(Setting("Drive", "MountPoint")), odd);

    // A listing run there: its log lands in the folder of those bytes.
    Next(PageId::Process);
    EXPECT_TRUE(boxes_.shown.empty());
    EXPECT_TRUE(listed.Exists("caf\xe9 \xff\xfe/Sweepkin.log"));
    // The junk file matches *.tmp and would be a candidate for removal; that it is still there
    // shows that level 0 only listed it.
    EXPECT_TRUE(listed.Exists("caf\xe9 \xff\xfe/junk.tmp"));
}

TEST_F(MiddlePagesTest, InformationNamesTheDriveItsTypeAndSpaceAndFollowsTheChoice) {
    // This entry is listed as removable, yet the page is expected to call it "Unexistent" below:
    // the type shown is asked for afresh and not taken from the list.
    drives_.push_back({"/nowhere/sweepkin-gone", "/nowhere/sweepkin-gone", kDriveRemovable});
    // Finds the label on each call instead of keeping a pointer, since the test starts the wizard
    // a second time further down.
    const auto information = [this] {
        return Control<QLabel>(PageId::Drive, "driveInformationLabel")->text().toStdString();
    };
    Start();
    // The type is queried here as well, not written out, because it depends on the file system the
    // tests run on.
    const std::string typeLine = "Drive " + drives_[0].text + " " +
                                 std::string(DriveTypeName(QueryDriveType(drive_))) + "\n";
    EXPECT_EQ(information().substr(0, typeLine.size()), typeLine);
    // Each size line: the KBytes, then the size in binary units in brackets.
    const std::string size = R"( \d+ KBytes \(\d+(\.\d)? (bytes?|[KMGTPE]iB)\)\n)";
    // regex_match has to match the whole remainder, so after the first line there must be exactly
    // the Total, Used and Free lines in this order and nothing behind them.
    EXPECT_TRUE(std::regex_match(information().substr(typeLine.size()),
                                 std::regex("Total:" + size + "Used:" + size + "Free:" + size)))
        << information();

    // A drive that has gone since it was listed: its name, no sizes.
    Drives()->setCurrentIndex(1);
    EXPECT_EQ(information(), "Drive /nowhere/sweepkin-gone (Unexistent)\n");

    // Nothing selected: the empty text and the type of the root.
    WriteSettings("[Drive]\nDrive=7\n");
    Start();
    // The two spaces are meant: the empty drive text stands between the one after "Drive" and the
    // one before the type.
    EXPECT_EQ(information(), "Drive  " + std::string(DriveTypeName(QueryDriveType("/"))) + "\n");
}

// A long entry (a network share's source) is shown whole; the size lines give way.
TEST_F(MiddlePagesTest, LongDriveTextIsShownWholeWithinTheLabel) {
    // The 60 letters at the end offer no place to break the line, which makes the text hard to
    // wrap within the label.
    const std::string share =
        "//fileserver.example.internal/departments/engineering/archive" + std::string(60, 'x');
    // The mount point is the fixture's real drive, so sizes could be had for it; if "KBytes" is
    // absent below, the page left them out for want of room.
    drives_ = {{drive_ + " " + share, drive_, kDriveNetwork}};
    Start();
    const QLabel* label = Control<QLabel>(PageId::Drive, "driveInformationLabel");
    const std::string text = label->text().toStdString();
    EXPECT_NE(text.find(share), std::string::npos) << text;
    EXPECT_EQ(text.find("KBytes"), std::string::npos) << text;
    // Measures the height the text takes when wrapped at the label's own width, with the label's
    // font and alignment. Without the TextWordWrap flag the text would be measured unwrapped and
    // the height would say nothing about the fit.
    const QRect needed = label->fontMetrics().boundingRect(
        label->contentsRect(), static_cast<int>(label->alignment()) | Qt::TextWordWrap,
        label->text());
    EXPECT_LE(needed.height(), label->contentsRect().height());
}

// An empty list stops the user here, unlike a list with nothing selected, which lets Next through.
// The "(none)" below shows that the refusal comes before the settings are written.
TEST_F(MiddlePagesTest, DrivePageWithNoDriveRefusesNextAndWritesNothing) {
    drives_.clear();
    WalkTo(PageId::Drive);
    Next(PageId::Drive);
    EXPECT_EQ(VisiblePages(), std::vector<PageId>{PageId::Drive});
    EXPECT_EQ(Setting("Drive", "Drive"), "(none)");
    ASSERT_EQ(boxes_.shown.size(), 1u);
    EXPECT_EQ(boxes_.shown[0].icon, ShownBox::Icon::Information);
    EXPECT_EQ(boxes_.shown[0].title, "Sweepkin - Error -");
    EXPECT_EQ(boxes_.shown[0].text, "No drive was found to clean.\n");
}

// With no drive selected the pages let the user on, but Clean refuses: no run.
TEST_F(MiddlePagesTest, CleanWithoutAChosenDriveRefusesAndStaysReady) {
    tree_.File("drive/junk.tmp");
    // The fixture lists one drive, so position 3 selects nothing while the list itself is not
    // empty, and the walk reaches the process page.
    WriteSettings("[Drive]\nDrive=3\n");
    WalkTo(PageId::Process);
    // On the process page Next is the Clean button. The unchanged caption, the enabled Previous
    // button and the surviving junk file together show that no run was started.
    Next(PageId::Process);
    EXPECT_EQ(Text(PageId::Process, "nextButton"), "&Clean");
    EXPECT_TRUE(Control(PageId::Process, "previousButton")->isEnabled());
    EXPECT_TRUE(tree_.Exists("drive/junk.tmp"));
    ASSERT_EQ(boxes_.shown.size(), 1u);
    EXPECT_EQ(boxes_.shown[0].icon, ShownBox::Icon::Information);
    EXPECT_EQ(boxes_.shown[0].title, "Sweepkin - Error -");
    EXPECT_EQ(boxes_.shown[0].text, "Choose a drive to clean first.\n");
}

// ---- file-kind page --------------------------------------------------------------

TEST_F(MiddlePagesTest, KindsLoadAtStartWithoutAsking) {
    // With no settings the first two kinds are on and installation is off. Numbers other than 0
    // count as a mark, so 2 and -1 both check their boxes; "true" ends up checked too, which is
    // also the default of that box.
    const struct {
        const char* file;
        bool temporary, unneeded, installation;
    } cases[] = {
        {"", true, true, false},
        {"[Options]\nInstallation=1\n", true, true, true},
        {"[Options]\nTemporary=0\nUnneeded=0\nInstallation=0\n", false, false, false},
        {"[Options]\nTemporary=2\nUnneeded=true\nInstallation=-1\n", true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        WriteSettings(c.file);
        WalkTo(PageId::FileKinds);
        EXPECT_EQ(Check(PageId::FileKinds, "temporaryBox")->isChecked(), c.temporary);
        EXPECT_EQ(Check(PageId::FileKinds, "unneededBox")->isChecked(), c.unneeded);
        EXPECT_EQ(Check(PageId::FileKinds, "installationBox")->isChecked(), c.installation);
    }
    // Loading a checked installation box must not raise the warning, although checking it later
    // does; with no answer queued here, a question would show up in this list.
    EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(MiddlePagesTest, NoKindCheckedIsRefusedUntilOneIs) {
    WriteSettings("[Options]\nTemporary=0\nUnneeded=0\nInstallation=0\n");
    WalkTo(PageId::FileKinds);
    Next(PageId::FileKinds);
    EXPECT_EQ(VisiblePages(), std::vector<PageId>{PageId::FileKinds});
    // An ASSERT, since the lines below read the first entry and need it to exist.
    ASSERT_EQ(boxes_.shown.size(), 1u);
    EXPECT_EQ(boxes_.shown[0].icon, ShownBox::Icon::Information);
    EXPECT_EQ(boxes_.shown[0].title, "Sweepkin - Error -");
    EXPECT_EQ(boxes_.shown[0].text,
              "Probably you may want to delete some kind of files\nfrom your system.\n");
    EXPECT_EQ(Setting("Options", "Temporary"), "0");  // untouched

    // Only the installation kind is enough.
    boxes_.Queue(Answer::Yes);
    Check(PageId::FileKinds, "installationBox")->click();
    Next(PageId::FileKinds);
    EXPECT_EQ(VisiblePages(), std::vector<PageId>{PageId::CleaningMode});
    EXPECT_EQ(Setting("Options", "Temporary"), "0");
    EXPECT_EQ(Setting("Options", "Unneeded"), "0");
    EXPECT_EQ(Setting("Options", "Installation"), "1");

    // Previous never asks.
    Previous(PageId::CleaningMode);
    // This leaves no kind checked, a state in which Next would refuse, so going back has to work
    // without that check.
    Check(PageId::FileKinds, "installationBox")->click();
    Previous(PageId::FileKinds);
    EXPECT_EQ(VisiblePages(), std::vector<PageId>{PageId::Drive});
    // The two boxes are the refusal and the installation question; neither unchecking the box nor
    // Previous has added a third.
    EXPECT_EQ(boxes_.shown.size(), 2u);
}

TEST_F(MiddlePagesTest, CheckingInstallationAsksOnceAndNoTakesTheMarkAway) {
    WalkTo(PageId::FileKinds);
    QCheckBox* installation = Check(PageId::FileKinds, "installationBox");

    boxes_.Queue(Answer::No);
    installation->click();
    // The answer No has to undo the mark that the click has just set, without asking a second
    // time; the count of one box below covers that.
    EXPECT_FALSE(installation->isChecked());
    ASSERT_EQ(boxes_.shown.size(), 1u);
    EXPECT_EQ(boxes_.shown[0].icon, ShownBox::Icon::Question);
    EXPECT_EQ(boxes_.shown[0].title, "Sweepkin - Warning -");
    EXPECT_EQ(boxes_.shown[0].text,
              "If you select to delete your installation\nfiles, you will not be able to "
              "reinstall the software using those\nfiles.\n\nAre you sure you want to clean "
              "this kind of files?");

    boxes_.Queue(Answer::Yes);
    QTest::keyClick(installation, Qt::Key_Space);  // the keyboard asks too
    EXPECT_TRUE(installation->isChecked());
    EXPECT_EQ(boxes_.shown.size(), 2u);

    installation->click();  // taking the mark away asks nothing
    EXPECT_FALSE(installation->isChecked());
    EXPECT_EQ(boxes_.shown.size(), 2u);

    boxes_.Queue(Answer::Yes);
    installation->setChecked(true);  // set by code while shown: asks as well
    EXPECT_EQ(boxes_.shown.size(), 3u);
    // Three answers were queued and three boxes shown, so each question used up one answer and
    // none is left over to hide a missing question.
    EXPECT_EQ(boxes_.Unanswered(), 0u);

    Next(PageId::FileKinds);
    EXPECT_EQ(Setting("Options", "Temporary"), "1");
    EXPECT_EQ(Setting("Options", "Unneeded"), "1");
    EXPECT_EQ(Setting("Options", "Installation"), "1");
}

// ---- cleaning-mode page ----------------------------------------------------------

TEST_F(MiddlePagesTest, CleaningModeLoadsInRangeAndNextWritesWhatItShows) {
    // The two numbers treat bad values differently. The level is moved to the nearest end: 9 and
    // 0x10, which is 16, become 3, and -1 becomes 0. The report falls back to its default of 2, so
    // -1 gives "Create and view" and not the disabled button that clamping to 0 would give. Text
    // that is no number gives the default for both, here 2.
    const struct {
        const char* file;
        bool cleanDefault;
        int level;
        const char* report;
        const char* writtenLevel;
        const char* writtenReport;
    } cases[] = {
        {"", true, 2, "reportViewButton", "2", "2"},
        {"[Options]\nDefault=0\nAgressivity=9\nReport=5\n", false, 3, "reportViewButton", "3", "2"},
        {"[Options]\nAgressivity=-1\nReport=-1\n", true, 0, "reportViewButton", "0", "2"},
        {"[Options]\nAgressivity=0x10\nReport=0\n", true, 3, "reportDisabledButton", "3", "0"},
        {"[Options]\nAgressivity=0\nReport=1\n", true, 0, "reportCreateButton", "0", "1"},
        {"[Options]\nAgressivity=many\nReport=x\n", true, 2, "reportViewButton", "2", "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        WriteSettings(c.file);
        WalkTo(PageId::CleaningMode);
        EXPECT_EQ(Check(PageId::CleaningMode, "defaultLocationsBox")->isChecked(), c.cleanDefault);
        EXPECT_EQ(AggressivenessSlider()->value(), c.level);
        EXPECT_EQ(CheckedReport(), c.report);
        // Next writes what the controls show and not what was loaded, so an out-of-range value is
        // put right in the file: Agressivity=9 comes back as 3.
        Next(PageId::CleaningMode);
        EXPECT_EQ(VisiblePages(), std::vector<PageId>{PageId::Process});
        EXPECT_EQ(Setting("Options", "Default"), c.cleanDefault ? "1" : "0");
        EXPECT_EQ(Setting("Options", "Agressivity"), c.writtenLevel);
        EXPECT_EQ(Setting("Options", "Report"), c.writtenReport);
    }
}

TEST_F(MiddlePagesTest, ReportButtonsAreOneGroupAndTheTrackBarKeepsItsRange) {
    WalkTo(PageId::CleaningMode);
    // Create is clicked first so that the Disabled click has a button to release. CheckedReport
    // looks at Disabled before Create, so it is the single group that makes sure Create went off.
    Control<QRadioButton>(PageId::CleaningMode, "reportCreateButton")->click();
    EXPECT_EQ(CheckedReport(), "reportCreateButton");
    Control<QRadioButton>(PageId::CleaningMode, "reportDisabledButton")->click();
    EXPECT_EQ(CheckedReport(), "reportDisabledButton");

    AggressivenessSlider()->setValue(7);
    EXPECT_EQ(AggressivenessSlider()->value(), 3);
    AggressivenessSlider()->setFocus();
    // The left arrow moves by the single step of 1, from 3 to 2; the focus is set beforehand so
    // that the slider stands as it would for a user at the keyboard.
    QTest::keyClick(AggressivenessSlider(), Qt::Key_Left);
    EXPECT_EQ(AggressivenessSlider()->value(), 2);
    AggressivenessSlider()->setValue(-4);
    EXPECT_EQ(AggressivenessSlider()->value(), 0);

    // With no settings the box starts checked, so this click turns it off and "0" is expected
    // below.
    Check(PageId::CleaningMode, "defaultLocationsBox")->click();
    Next(PageId::CleaningMode);
    EXPECT_EQ(Setting("Options", "Default"), "0");
    EXPECT_EQ(Setting("Options", "Agressivity"), "0");
    EXPECT_EQ(Setting("Options", "Report"), "0");
}

// The trash switch loads and saves as the page's other choices do; Next also writes
// the default keep list where the file has none, so the user finds it there, and
// leaves a list of the user's own alone.
TEST_F(MiddlePagesTest, TrashSwitchRoundTripsAndNextShowsTheKeepList) {
    // Without a [Keep] section the default list of 8 entries is written. Count=0 is a list too,
    // one the user has emptied, and it has to stay at 0 instead of being filled with the defaults.
    const struct {
        const char* file;
        bool trash;
        const char* keepCount;
    } cases[] = {
        {"", false, "8"},
        {"[Options]\nTrash=1\n[Keep]\nCount=0\n", true, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        WriteSettings(c.file);
        WalkTo(PageId::CleaningMode);
        EXPECT_EQ(Check(PageId::CleaningMode, "trashBox")->isChecked(), c.trash);
        // The click turns the loaded value round, so the value written differs from the one read,
        // and a Next that failed to save the switch would be noticed.
        Check(PageId::CleaningMode, "trashBox")->click();
        Next(PageId::CleaningMode);
        EXPECT_EQ(Setting("Options", "Trash"), c.trash ? "0" : "1");
        EXPECT_EQ(Setting("Keep", "Count"), c.keepCount);
    }
}

// ---- settings writes -------------------------------------------------------------

TEST_F(MiddlePagesTest, FailedWriteShowsTheErrorBoxAndKeepsThePage) {
    for (PageId id : {PageId::Drive, PageId::FileKinds, PageId::CleaningMode}) {
        SCOPED_TRACE(static_cast<int>(id));
        WalkTo(id);
        // Drops any boxes shown on the way to the page, so that the count below covers this Next
        // alone.
        boxes_.shown.clear();
        // The folder is broken only after the walk, because passing the earlier pages writes
        // settings too and would already fail there.
        BreakSettingsFolder();
        Next(id);
        EXPECT_EQ(VisiblePages(), std::vector<PageId>{id});
        ASSERT_EQ(boxes_.shown.size(), 1u);
        EXPECT_EQ(boxes_.shown[0].icon, ShownBox::Icon::Error);
        EXPECT_EQ(boxes_.shown[0].text, "Unable to write to Sweepkin.ini.");
        // Has to happen before the next round, whose walk needs to write the settings of the pages
        // it passes.
        RepairSettingsFolder();
    }
}

}  // namespace
}  // namespace sweepkin
