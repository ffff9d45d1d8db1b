// What the pages decide and say beyond their layout, the same for the Qt and the
// Win32 pages.
#include "config/page_texts.h"

#include <gtest/gtest.h>

#include "sweepkin/version.h"

namespace sweepkin {
namespace {

TEST(PageTextsTest, ConfigurationWarningNamesTheSettingsFolderWithTildeForHome) {
    // The home folder gives way to a tilde only as a whole path component: /home/ann matches with
    // or without its trailing slash, but must not match the start of /home/anna. A home of "/" or
    // an empty one shortens nothing, and a file directly under the root keeps "/" as its folder.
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
        // The search includes the line break before the folder and the words after it, so a folder
        // with a leftover prefix or with the file name still attached does not match.
        EXPECT_NE(text.find(std::string("in your\n") + c.folder + " directory or remove it"),
                  std::string::npos)
            << c.path << " " << c.home << ": " << text;
    }
}

TEST(PageTextsTest, DrivePositionOutsideTheBoxSelectsNothing) {
    // Positions count from zero, so with 3 entries 0 to 2 are kept and a saved 3 gives -1, the
    // value for no selection. An empty box gives -1 even for position 0.
    const struct {
        int saved, count, selected;
    } cases[] = {{0, 3, 0}, {2, 3, 2}, {3, 3, -1}, {-1, 3, -1}, {0, 0, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(DrivePositionToSelect(c.saved, c.count), c.selected) << c.saved << "/" << c.count;
}

TEST(PageTextsTest, AnyKindMarkedNeedsOneOfTheThree) {
    EXPECT_FALSE(AnyKindMarked({.temporary = false, .unneeded = false, .installation = false}));
    EXPECT_TRUE(AnyKindMarked({.temporary = false, .unneeded = false, .installation = true}));
    EXPECT_TRUE(AnyKindMarked({.temporary = true, .unneeded = false, .installation = false}));
}

TEST(PageTextsTest, ProcessButtonFollowsTheStage) {
    EXPECT_EQ(ProcessNextButton(ProcessStage::Ready).caption, "&Clean");
    EXPECT_EQ(ProcessNextButton(ProcessStage::Running).caption, "&Cancel");
    EXPECT_EQ(ProcessNextButton(ProcessStage::Finished).caption, "&Next");
    EXPECT_EQ(ProcessNextButton(ProcessStage::Running).toolTip, "Cancel the current process");
}

TEST(PageTextsTest, TextsCarryTheirFacts) {
    // The version macro is joined to its neighbours as adjacent literals, so it has to expand to a
    // string literal and not to a number.
    EXPECT_NE(WelcomeText().find("Welcome to Sweepkin Version " SWEEPKIN_VERSION_MAJOR_MINOR "!"),
              std::string::npos);
    // The whole text is compared here, including the blanks before the line breaks, so a change of
    // spacing fails this test too.
    EXPECT_EQ(CreditsText(), "Sweepkin \nVersion " SWEEPKIN_VERSION_MAJOR_MINOR
                             " \nBuild 45\n\n\n"
                             "By The Sweepkin developers");
    EXPECT_NE(TermsText().find("\n" SWEEPKIN_COPYRIGHT "\n"), std::string::npos);
    EXPECT_EQ(RunningText("/media/usb"),
              "Sweepkin is now cleaning files for drive /media/usb\n\nPlease, be patient, this "
              "could take several minutes");
    EXPECT_EQ(CannotOpenDriveMessage("E:"), "Sweepkin cannot open drive E:.\n");
}

}  // namespace
}  // namespace sweepkin
