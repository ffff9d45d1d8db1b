// The saved choices against the settings file's own bytes: what a load makes of a
// file (hand edits and damage included), the exact lines each page's save leaves, and
// the run values sweepkin-run starts from.
#include "config/choices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <utility>

#include "config/settings.h"
#include "tests/support/temp_tree.h"

namespace sweepkin {
namespace {

// Gives each test its own folder tree and handles the settings file in it as raw bytes. The load
// and save functions take no path, so these tests hold only while those functions resolve to
// config/Sweepkin.ini inside the tree.
class ChoicesTest : public ::testing::Test {
  protected:
    void Given(const std::string& text) const {
        // Replaces the whole file. Binary mode keeps CR LF as given, and the temporary stream
        // closes at the end of the statement, so the bytes are written before the next load.
        std::ofstream(tree_.Path("config/Sweepkin.ini"), std::ios::binary) << text;
    }
    std::string File() const { return tree_.Read("config/Sweepkin.ini"); }

    testing::TempTree tree_;
};

// Builds an expected value from the defaults plus the named changes, so a case states only what
// its file alters. The parameter is a plain function pointer, so the lambdas passed in cannot
// capture anything.
Choices With(void (*change)(Choices&)) {
    Choices choices;
    change(choices);
    return choices;
}

TEST_F(ChoicesTest, LoadReadsEachChoiceByItsRule) {
    // Numbers out of range are mostly pulled to the nearest end: Agressivity=9 loads as 3 and -1
    // as 0, and Report=5 loads as View. Report=-1 and a word such as "many" give the default
    // instead. A hexadecimal 0x1 reads as 1.
    const std::pair<std::string, Choices> cases[] = {
        {"", Choices{}},
        {"[Options]\nAgressivity=9\nReport=5\n", With([](Choices& c) {
             c.mode.aggressiveness = 3;
             c.mode.report = ReportMode::View;
         })},
        {"[Options]\nAgressivity=-1\nReport=0\n", With([](Choices& c) {
             c.mode.aggressiveness = 0;
             c.mode.report = ReportMode::Disabled;
         })},
        {"[Options]\nAgressivity=0x1\nReport=1\n", With([](Choices& c) {
             c.mode.aggressiveness = 1;
             c.mode.report = ReportMode::Create;
         })},
        {"[Options]\nAgressivity=many\nReport=-1\n", Choices{}},
        // Hand edits: any case, blanks, quotes, CR LF.
        {"[options]\r\n TEMPORARY = 0 \r\nunneeded='0'\r\nInstallation=\"1\"\r\nDEFAULT=0\r\n",
         With([](Choices& c) {
             c.kinds = {.temporary = false, .unneeded = false, .installation = true};
             c.mode.cleanDefault = false;
         })},
        {"[About]\nShow=0\n[Lisence]\nShow=0\n[Configuration]\nShow=0\nServer=1\n",
         With([](Choices& c) {
             c.configuration = {.showWelcome = false,
                                .showClosing = false,
                                .showConfiguration = false,
                                .serverMode = true};
         })},
        // The position: saved or not, and a value that is no number reads as 0.
        {"[Drive]\nDrive=2\nMountPoint=/mnt/My\\040Backup\n", With([](Choices& c) {
             c.drive = {.saved = true,
                        .index = 2,
                        .mountPointText = "/mnt/My\\040Backup",
                        .mountPoint = "/mnt/My Backup"};
         })},
        {"[Drive]\nDrive=C:\n", With([](Choices& c) { c.drive.saved = true; })},
        {"[Drive]\nDrive=-1\n", With([](Choices& c) {
             c.drive.saved = true;
             c.drive.index = -1;
         })},
        {"[Drive]\nDrive=\nMountPoint=\"\"\n", Choices{}},
        {"[Drive]\nMountPoint=/x\\9\n", With([](Choices& c) {
             c.drive.mountPointText = "/x\\9";
             c.drive.mountPoint = std::nullopt;
         })},
    };
    for (const auto& [file, expected] : cases) {
        SCOPED_TRACE(file);
        Given(file);
        EXPECT_EQ(LoadSavedChoices(), expected);
        // LoadShowSwitch reads the switch of one page by itself. Checking it on the same files as
        // the full load keeps the two ways of reading in agreement, hand edits and damaged values
        // included.
        EXPECT_EQ(LoadShowSwitch(SwitchedPage::Welcome), expected.configuration.showWelcome);
        EXPECT_EQ(LoadShowSwitch(SwitchedPage::Closing), expected.configuration.showClosing);
        EXPECT_EQ(LoadShowSwitch(SwitchedPage::Configuration),
                  expected.configuration.showConfiguration);
    }
    // A missing file reads as a first start and stays missing.
    std::filesystem::remove(tree_.Path("config/Sweepkin.ini"));
    EXPECT_EQ(LoadSavedChoices(), Choices{});
    EXPECT_FALSE(tree_.Exists("config/Sweepkin.ini"));
}

// Each save writes only its own keys, in its own order: new keys land in the file in
// the order they were written.
TEST_F(ChoicesTest, EachSaveWritesItsKeysInOrder) {
    // The lambdas capture nothing and so convert to function pointers, which lets a row pair one
    // save call with the exact bytes it must leave. Rows that do not set toTrash still expect
    // Trash=0: SaveCleaningMode writes all four of its keys whether or not they differ from the
    // defaults.
    const struct {
        void (*save)();
        const char* file;
    } cases[] = {
        {[] { SaveDrive(1, "/mnt/My Backup"); },
         "[Drive]\nDrive=1\nMountPoint=/mnt/My\\040Backup\n"},
        {[] { SaveDrive(-1, ""); }, "[Drive]\nDrive=-1\nMountPoint=\n"},
        {[] { SaveFileKinds({.temporary = false, .unneeded = true, .installation = true}); },
         "[Options]\nTemporary=0\nUnneeded=1\nInstallation=1\n"},
        {[] {
             SaveCleaningMode(
                 {.cleanDefault = false, .aggressiveness = 3, .report = ReportMode::Create});
         },
         "[Options]\nDefault=0\nAgressivity=3\nReport=1\nTrash=0\n"},
        {[] {
             SaveCleaningMode(
                 {.cleanDefault = true, .aggressiveness = 0, .report = ReportMode::View});
         },
         "[Options]\nDefault=1\nAgressivity=0\nReport=2\nTrash=0\n"},
        {[] {
             SaveCleaningMode(
                 {.cleanDefault = true, .aggressiveness = 2, .report = ReportMode::Disabled});
         },
         "[Options]\nDefault=1\nAgressivity=2\nReport=0\nTrash=0\n"},
        {[] {
             SaveCleaningMode({.cleanDefault = true,
                               .aggressiveness = 1,
                               .report = ReportMode::View,
                               .toTrash = true});
         },
         "[Options]\nDefault=1\nAgressivity=1\nReport=2\nTrash=1\n"},
        {[] {
             SaveKeepList({"/var/lib/dpkg", "**/.git"});
         },
         "[Keep]\nCount=2\nPattern1=/var/lib/dpkg\nPattern2=**/.git\n"},
        {[] {
             SaveConfigurationSwitches({.showWelcome = false,
                                        .showClosing = true,
                                        .showConfiguration = false,
                                        .serverMode = true});
         },
         "[About]\nShow=0\n[Lisence]\nShow=1\n[Configuration]\nShow=0\nServer=1\n"},
        {[] { SaveShowSwitch(SwitchedPage::Welcome, true); }, "[About]\nShow=1\n"},
        {[] { SaveShowSwitch(SwitchedPage::Closing, false); }, "[Lisence]\nShow=0\n"},
        {[] { SaveShowSwitch(SwitchedPage::Configuration, true); }, "[Configuration]\nShow=1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Starting without a file makes the comparison cover the whole output. A key the save
        // should not write, or one left by the previous case, then shows up as a difference.
        std::filesystem::remove(tree_.Path("config/Sweepkin.ini"));
        c.save();
        EXPECT_EQ(File(), c.file);
    }

    // Into a file of its own: only the saved values change.
    Given("; mine\r\n[Options]\r\nReport = 1 \r\nOther=x\r\n");
    // Report is already 1, so its line keeps the blanks around the equals sign and at its end. The
    // three keys not yet there are appended to the section, with the CR LF the file already uses.
    SaveCleaningMode({.cleanDefault = true, .aggressiveness = 1, .report = ReportMode::Create});
    EXPECT_EQ(File(),
              "; mine\r\n[Options]\r\nReport = 1 \r\nOther=x\r\nDefault=1\r\nAgressivity=1\r\n"
              "Trash=0\r\n");
}

TEST_F(ChoicesTest, WhatIsSavedLoadsBack) {
    // The mount point holds a blank and the byte E9, which is not valid UTF-8 here. In octal they
    // are 040 and 351, which gives the expected mountPointText. The trash and cache ages stay at
    // their defaults, because SaveCleaningMode does not write them and a changed value would not
    // come back.
    const Choices saved = {
        .drive = {.saved = true,
                  .index = 4,
                  .mountPointText = "/caf\\351\\040x",
                  .mountPoint = "/caf\xe9 x"},
        .kinds = {.temporary = false, .unneeded = false, .installation = true},
        .mode = {.cleanDefault = false,
                 .aggressiveness = 0,
                 .report = ReportMode::Disabled,
                 .toTrash = true},
        .configuration = {.showWelcome = false,
                          .showClosing = false,
                          .showConfiguration = false,
                          .serverMode = true},
        .keep = {"/srv/keep", "**/*.keep"},
    };
    // SaveDrive gets the decoded path and makes the stored text itself. The five saves together
    // have to cover all fields set above, since the comparison at the end takes the structure as a
    // whole.
    SaveDrive(saved.drive.index, *saved.drive.mountPoint);
    SaveFileKinds(saved.kinds);
    SaveCleaningMode(saved.mode);
    SaveConfigurationSwitches(saved.configuration);
    SaveKeepList(saved.keep);
    EXPECT_EQ(LoadSavedChoices(), saved);
}

// A write that cannot reach the file throws, with the message the pages show.
TEST_F(ChoicesTest, FailedSaveThrows) {
    // A plain file stands where a parent folder is needed, so the config folder can be neither
    // made nor opened. This fails for root as well, which a folder without write permission would
    // not.
    tree_.File("blocker");
    tree_.SetEnv("XDG_CONFIG_HOME", tree_.Path("blocker/config"));
    const std::function<void()> saves[] = {
        [] { SaveDrive(0, "/"); },
        [] { SaveFileKinds({}); },
        [] { SaveCleaningMode({}); },
        [] { SaveConfigurationSwitches({}); },
        [] { SaveShowSwitch(SwitchedPage::Welcome, true); },
    };
    for (const auto& save : saves) {
        // A save that returns normally runs into ADD_FAILURE. Catching by hand, where EXPECT_THROW
        // would check only the type, gives access to the message; an exception of another type
        // leaves the loop and fails the test.
        try {
            save();
            ADD_FAILURE() << "no SettingsWriteError";
        } catch (const SettingsWriteError& error) {
            EXPECT_STREQ(error.what(), "Unable to write to Sweepkin.ini");
        }
    }
    // Loading from the same unreachable place does not throw: it gives the defaults, as for a
    // missing file.
    EXPECT_EQ(LoadSavedChoices(), Choices{});
}

// The run takes every value from the choices, none from the engine's own defaults.
TEST_F(ChoicesTest, RunValuesTakeEveryChoice) {
    // The second and third cases disagree on temporary, installation, cleanDefault,
    // aggressiveness, report and toTrash. A run value that ignored its choice would therefore be
    // wrong in at least one of them.
    const Choices cases[] = {
        Choices{},
        {.drive = {.saved = true, .index = 1, .mountPointText = "/x", .mountPoint = "/x"},
         .kinds = {.temporary = false, .unneeded = false, .installation = true},
         .mode = {.cleanDefault = false, .aggressiveness = 0, .report = ReportMode::Disabled},
         .configuration = {.serverMode = true}},
        {.drive = {},
         .kinds = {.temporary = true, .unneeded = false, .installation = false},
         .mode = {.cleanDefault = true,
                  .aggressiveness = 3,
                  .report = ReportMode::Create,
                  .toTrash = true},
         .configuration = {},
         .keep = {}},
    };
    for (const Choices& c : cases) {
        const OptionValues values = RunValues(c);
        // The saved drive is not carried over: even the case with mount point /x expects an empty
        // drive.
        EXPECT_EQ(values.drive, "");
        EXPECT_EQ(values.temporary, c.kinds.temporary);
        EXPECT_EQ(values.unneeded, c.kinds.unneeded);
        EXPECT_EQ(values.installation, c.kinds.installation);
        EXPECT_EQ(values.cleanDefault, c.mode.cleanDefault);
        EXPECT_EQ(values.aggressiveness, c.mode.aggressiveness);
        EXPECT_EQ(values.report, c.mode.report);
        EXPECT_EQ(values.serverMode, c.configuration.serverMode);
        EXPECT_EQ(values.toTrash, c.mode.toTrash);
        EXPECT_EQ(values.keep, c.keep);
        EXPECT_EQ(values.trashDays, c.mode.trashDays);
    }
}

// The trash and cache ages: a number of days from 0 to 3650; anything else reads as the
// default, never as 0, which would empty a trash or the caches whole. The page's save
// leaves them alone.
TEST_F(ChoicesTest, TrashAndCacheDaysReadOnlyAWholeNumberOfDays) {
    // Before the test writes any setting both ages are 7, the value that refused input falls back
    // to below.
    EXPECT_EQ(LoadSavedChoices().mode.trashDays, 7);
    EXPECT_EQ(LoadSavedChoices().mode.cacheDays, 7);
    // The upper limit is checked on both sides: 3650 is taken and 3651 is not. A number out of
    // range falls back to 7 here and is not pulled to the nearest end as Agressivity is, so -1
    // gives 7 and not 0.
    const struct {
        const char* value;
        int days;
    } cases[] = {{"0", 0},    {"1", 1},  {"30", 30}, {"3650", 3650},
                 {"3651", 7}, {"-1", 7}, {"x", 7},   {"", 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        Given(std::string("[Options]\nTrashDays=") + c.value + "\nCacheDays=" + c.value + "\n");
        EXPECT_EQ(LoadSavedChoices().mode.trashDays, c.days);
        EXPECT_EQ(LoadSavedChoices().mode.cacheDays, c.days);
    }
    Given("[Options]\nTrashDays=30\nCacheDays=2\n");
    // The mode passed in carries the default ages. If the save wrote them, 30 and 2 would both
    // come back as 7.
    SaveCleaningMode({.cleanDefault = true, .aggressiveness = 1, .report = ReportMode::View});
    EXPECT_EQ(LoadSavedChoices().mode.trashDays, 30);
    EXPECT_EQ(LoadSavedChoices().mode.cacheDays, 2);
}

// The keep list round-trips; without a Count the default list applies, with one only
// the patterns it counts, so that a line removed by hand or Count=0 takes effect.
TEST_F(ChoicesTest, KeepListRoundTripsAndEntriesCanBeRemoved) {
    EXPECT_EQ(LoadKeepList(), DefaultKeepPatterns());
    // The load before this supplied the default list without storing it; this call writes it out,
    // and the list read back must be the same.
    SaveDefaultKeepListIfMissing();
    EXPECT_EQ(LoadKeepList(), DefaultKeepPatterns());
    // Count has to come first with Pattern1 right after it. The 8 is the length of the default
    // list, so a change to that list's length needs a change here too.
    EXPECT_NE(File().find("[Keep]\nCount=8\nPattern1=/var/lib/dpkg\n"), std::string::npos);

    // Count limits the numbers looked up, not the patterns returned: Count=3 without a Pattern2
    // gives /a and /c, while Count=2 stops before Pattern3. An empty pattern is dropped, and a
    // negative Count is treated as if there were none.
    const struct {
        const char* file;
        std::vector<std::string> keep;
    } cases[] = {
        {"[Keep]\nCount=3\nPattern1=/a\nPattern3=/c\n", {"/a", "/c"}},
        {"[Keep]\nCount=2\nPattern1=/a\nPattern2=\nPattern3=/c\n", {"/a"}},
        {"[Keep]\nCount=0\nPattern1=/a\n", {}},
        {"[Keep]\nPattern1=/a\n", DefaultKeepPatterns()},
        {"[Keep]\nCount=-1\n", DefaultKeepPatterns()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Given(c.file);
        EXPECT_EQ(LoadKeepList(), c.keep);
    }
    // A list the user edited is never overwritten by the defaults.
    Given("[Keep]\nCount=0\n");
    // Count=0 counts as a list that is present, so the file has to stay as it is, byte for byte.
    SaveDefaultKeepListIfMissing();
    EXPECT_EQ(File(), "[Keep]\nCount=0\n");
    SaveKeepList({"/only"});
    EXPECT_EQ(LoadKeepList(), std::vector<std::string>{"/only"});
}

// The key list the fuzzer works from: every key once, and each one a key the load
// reads.
TEST_F(ChoicesTest, KeyListNamesEveryKeyTheLoadReads) {
    std::set<std::pair<std::string, std::string>> seen;
    for (const ChoiceKey& at : ChoiceKeys()) {
        SCOPED_TRACE(std::string(at.section) + "/" + std::string(at.key));
        // The second member is false if the pair was already in the set, so a repeated entry fails
        // here. Section and key are compared together because Show occurs in more than one
        // section.
        EXPECT_TRUE(seen.emplace(at.section, at.key).second);
        bool read = false;
        // A key shows that it is read only by making the loaded choices differ from the defaults.
        // A single value might equal the default, so both 0 and 1 are tried, each in a fresh file,
        // and one difference is enough.
        for (const char* value : {"0", "1"}) {
            std::filesystem::remove(tree_.Path("config/Sweepkin.ini"));
            Settings().WriteText(at.section, at.key, value);
            read = read || LoadSavedChoices() != Choices{};
        }
        EXPECT_TRUE(read);
    }
    // The loop cannot notice a key that is absent from the list. This count guards the length, so
    // adding a key to the list means raising it.
    EXPECT_EQ(seen.size(), 16u);
}

}  // namespace
}  // namespace sweepkin
