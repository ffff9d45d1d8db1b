// The choices a run reads off the wizard's live pages, the same for the Qt and the
// Win32 pages: what a page holds passes through, a released page reads as the
// defaults that remove nothing and keep what the settings file keeps.
#include "config/page_run.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/listing.h"
#include "tests/support/temp_tree.h"

namespace sweepkin {
namespace {

// Plays the wizard's pages: a set optional is what a live page holds, and an empty one is a
// released page. The fields are public so that a test can fill them before ValuesOf asks for them
// through the protected readers.
class FakePages final : public LivePageOptions {
  public:
    std::optional<std::string> drive;
    std::optional<FileKinds> kinds;
    std::optional<ModeReading> mode;
    std::optional<bool> serverMode;

  protected:
    std::optional<std::string> ReadDrive() const override { return drive; }
    std::optional<FileKinds> ReadKinds() const override { return kinds; }
    std::optional<ModeReading> ReadMode() const override { return mode; }
    std::optional<bool> ReadServerMode() const override { return serverMode; }
};

TEST(LivePageOptionsTest, LivePagesPassThrough) {
    FakePages pages;
    pages.drive = "/media/usb";
    pages.kinds = FileKinds{.temporary = false, .unneeded = true, .installation = true};
    // The level 3, the disabled report and the trash flag differ from what a released page gives
    // (0, Create and false), so a reading lost on the way would show up as a default.
    pages.mode = {.mode = {.cleanDefault = false,
                           .aggressiveness = 3,
                           .report = ReportMode::Disabled,
                           .toTrash = true,
                           .trashDays = 2},
                  .keep = {"/srv/keep"}};
    pages.serverMode = true;
    const OptionValues values = ValuesOf(pages);
    EXPECT_EQ(values.drive, "/media/usb");
    EXPECT_FALSE(values.temporary);
    EXPECT_TRUE(values.unneeded && values.installation);
    EXPECT_FALSE(values.cleanDefault);
    EXPECT_EQ(values.aggressiveness, 3);
    EXPECT_EQ(values.report, ReportMode::Disabled);
    EXPECT_TRUE(values.toTrash && values.serverMode);
    EXPECT_EQ(values.keep, std::vector<std::string>{"/srv/keep"});
    EXPECT_EQ(values.trashDays, 2);
}

TEST(LivePageOptionsTest, ReleasedPagesRemoveNothingAndKeepTheSavedList) {
    testing::TempTree tree;
    // The unnamed stream closes at the end of this statement, so the text is on disk before
    // ValuesOf runs. The saved Agressivity of 3 must not come through: the test expects level 0,
    // while the keep list and the 30 trash days do come from the file.
    std::ofstream(tree.Path("config/Sweepkin.ini"), std::ios::binary)
        << "[Options]\nAgressivity=3\nTrashDays=30\n[Keep]\nCount=1\nPattern1=/srv/keep\n";
    const OptionValues values = ValuesOf(FakePages());
    EXPECT_EQ(values.drive, "");
    EXPECT_FALSE(values.temporary || values.unneeded || values.installation);
    EXPECT_EQ(values.aggressiveness, 0);
    EXPECT_EQ(values.report, ReportMode::Create);
    EXPECT_FALSE(values.toTrash || values.serverMode || values.cleanDefault);
    EXPECT_EQ(values.keep, std::vector<std::string>{"/srv/keep"});
    EXPECT_EQ(values.trashDays, 30);
}

}  // namespace
}  // namespace sweepkin
