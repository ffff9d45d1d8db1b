// What the pages decide and say beyond their layout, the same for the Qt and the
// Win32 pages.
#include "config/page_texts.h"

#include <gtest/gtest.h>

#include "sweepkin/version.h"

namespace sweepkin {
namespace {

// The folder is the path without its last component, and the home part becomes a tilde only where
// it ends at a separator: /home/ann shortens /home/ann/.config to ~/.config but leaves
// /home/anna/.config whole. A trailing slash on the home changes nothing, and a home of "/" or ""
// shortens nothing.
TEST(PageTextsTest, ConfigurationWarningNamesTheSettingsFolderWithTildeForHome) {
    const struct {
        const char* path;
        const char* home;
        const char* folder;
    } cases[] = {
        {"/home/ann/.config/Sweepkin.ini", "/home/ann", "~/.config"},
        {"/home/ann/.config/Sweepkin.ini", "/home/ann/", "~/.config"},
        {"/home/ann/Sweepkin.ini", "/home/ann", "~"},
        {"/home/anna/.config/Sweepkin.ini", "/home/ann", "/home/anna/.config"},
        {"/etc/xdg/Sweepkin.ini", "/home/ann", "/etc/xdg"},
        {"/root/.config/Sweepkin.ini", "/", "/root/.config"},
        {"/root/.config/Sweepkin.ini", "", "/root/.config"},
        {"/Sweepkin.ini", "/home/ann", "/"},
        {"C:\\users\\ann\\AppData\\Roaming\\Sweepkin\\Sweepkin.ini", "",
         "C:\\users\\ann\\AppData\\Roaming\\Sweepkin"},
    };
    for (const auto& c : cases) {
        const std::string text = ConfigurationWarning(c.path, c.home);
        // The words on both sides of the folder are part of the match, so a folder cut too short
        // or too long fails too.
        EXPECT_NE(text.find(std::string("in your\n") + c.folder + " directory or remove it"),
                  std::string::npos)
            << c.path << " " << c.home << ": " << text;
    }
}

TEST(PageTextsTest, DrivePositionOutsideTheBoxSelectsNothing) {
    const struct {
        // Valid positions run from 0 to count - 1, so 3 of 3 gives -1, and an empty box gives -1
        // even for position 0.
        int saved, count, selected;
    } cases[] = {{0, 3, 0}, {2, 3, 2}, {3, 3, -1}, {-1, 3, -1}, {0, 0, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(DrivePositionToSelect(c.saved, c.count), c.selected) << c.saved << "/" << c.count;
}

// Both toolkits' drive pages select by this: the saved mount point wherever it now
// stands, nothing where it is gone (the page then names the missing drive, escaped),
// the position only where no mount point was saved.
TEST(PageTextsTest, SavedDriveIsSelectedByItsMountPoint) {
    const std::vector<std::string> listed = {"A:\\", "C:\\", "D:\\"};
    const struct {
        const char* what;
        // An empty mountPointText means that no mount point was saved, and only then does index
        // count. A mountPoint of nullopt means that the saved text could not be decoded, which
        // selects nothing, although index 1 would be in the list.
        DriveChoice saved;
        int selected;
    } cases[] = {
        {"saved point listed",
         {.saved = true, .index = 1, .mountPointText = "C:\\", .mountPoint = "C:\\"},
         1},
        {"moved", {.saved = true, .index = 0, .mountPointText = "D:\\", .mountPoint = "D:\\"}, 2},
        {"gone", {.saved = true, .index = 1, .mountPointText = "E:\\", .mountPoint = "E:\\"}, -1},
        {"gone, not decodable",
         {.saved = true, .index = 1, .mountPointText = "/x\\9", .mountPoint = std::nullopt},
         -1},
        {"none saved", {.saved = true, .index = 2, .mountPointText = "", .mountPoint = ""}, 2},
        {"none saved, position outside",
         {.saved = true, .index = 3, .mountPointText = "", .mountPoint = ""},
         -1},
        {"nothing saved", {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DriveToSelect(c.saved, listed), c.selected);
    }
    // With an empty list even a saved index of 0 must not be selected.
    EXPECT_EQ(
        DriveToSelect({.saved = true, .index = 0, .mountPointText = "/", .mountPoint = "/"}, {}),
        -1);
    // The literal's four backslashes are two in the message: the escaped form of the single one in
    // the path.
    EXPECT_NE(SavedDriveMissingText({.mountPointText = "E:\\", .mountPoint = "E:\\"})
                  .find("The drive chosen last time, E:\\\\, is not in the list now."),
              std::string::npos);
    // Without a decoded mount point the message still names the drive, from mountPointText, with
    // its backslash doubled as well.
    EXPECT_NE(SavedDriveMissingText({.mountPointText = "/x\\9", .mountPoint = std::nullopt})
                  .find("The drive chosen last time, /x\\\\9, is not in the list now."),
              std::string::npos);
}

// A single kind is enough, whichever others are off; with none marked the answer is false.
TEST(PageTextsTest, AnyKindMarkedNeedsOneOfTheThree) {
    EXPECT_FALSE(AnyKindMarked({.temporary = false, .unneeded = false, .installation = false}));
    EXPECT_TRUE(AnyKindMarked({.temporary = false, .unneeded = false, .installation = true}));
    EXPECT_TRUE(AnyKindMarked({.temporary = true, .unneeded = false, .installation = false}));
}

TEST(PageTextsTest, ProcessButtonFollowsTheStage) {
    // The ampersand marks the keyboard mnemonic in both Qt and Win32 captions, so it belongs to
    // the expected text.
    EXPECT_EQ(ProcessNextButton(ProcessStage::Ready).caption, "&Clean");
    EXPECT_EQ(ProcessNextButton(ProcessStage::Running).caption, "&Cancel");
    EXPECT_EQ(ProcessNextButton(ProcessStage::Finished).caption, "&Next");
    EXPECT_EQ(ProcessNextButton(ProcessStage::Running).toolTip, "Cancel the current process");
}

TEST(PageTextsTest, TextsCarryTheirFacts) {
    EXPECT_NE(WelcomeText().find("Welcome to Sweepkin Version " SWEEPKIN_VERSION_MAJOR_MINOR "!"),
              std::string::npos);
    // The whole text is compared, including the spaces before the line breaks. The version comes
    // from the macro but the build number is spelled out, so a new build number has to be changed
    // here too.
    EXPECT_EQ(CreditsText(), "Sweepkin \nVersion " SWEEPKIN_VERSION_MAJOR_MINOR
                             " \nBuild 45\n\n\n"
                             "By The Sweepkin developers");
    EXPECT_NE(TermsText().find("\n" SWEEPKIN_COPYRIGHT "\n"), std::string::npos);
    EXPECT_EQ(RunningText("/media/usb"),
              "Sweepkin is now cleaning files for drive /media/usb\n\nPlease, be patient, this "
              "could take several minutes");
    // The closing line break is part of the message.
    EXPECT_EQ(CannotOpenDriveMessage("E:"), "Sweepkin cannot open drive E:.\n");
}

}  // namespace
}  // namespace sweepkin
