#include "engine/run_recap.h"

#include <gtest/gtest.h>

namespace sweepkin {
namespace {

OptionValues Values(int level, bool toTrash, bool cleanDefault, std::size_t patterns) {
    OptionValues v;
    v.drive = "/home";
    v.temporary = true;
    v.unneeded = true;
    v.aggressiveness = level;
    v.toTrash = toTrash;
    v.cleanDefault = cleanDefault;
    v.keep.assign(patterns, "**/.git");
    return v;
}

TEST(RunRecap, StatesDriveKindsLevelDestinationDefaultsAndKeepList) {
    struct Case {
        OptionValues values;
        const char* expected;
    };
    OptionValues allKinds = Values(3, false, true, 6);
    allKinds.installation = true;
    OptionValues noKind = Values(2, false, false, 0);
    noKind.temporary = noKind.unneeded = false;
    OptionValues hostile = Values(0, false, false, 0);
    hostile.drive = "/media/\x1b[2Jx\xe2\x80\xae";
    hostile.unneeded = false;
    const Case cases[] = {
        {Values(0, true, true, 6),
         "Drive /home: temporary and unneeded files.\n"
         "Level 0: list only, remove nothing; default locations listed first; 6 keep "
         "patterns apply."},
        {Values(1, true, false, 1),
         "Drive /home: temporary and unneeded files.\n"
         "Level 1: remove, read-only files too, into the trash; default locations left "
         "alone; 1 keep pattern applies."},
        {Values(2, false, true, 0),
         "Drive /home: temporary and unneeded files.\n"
         "Level 2: remove, but keep read-only files, removed for good; default locations "
         "emptied first; 0 keep patterns apply."},
        {allKinds,
         "Drive /home: temporary, unneeded and installation files.\n"
         "Level 3: remove, read-only files too, clearing every protection, removed for good; "
         "default locations emptied first; 6 keep patterns apply."},
        {noKind,
         "Drive /home: no kind of files chosen.\n"
         "Level 2: remove, but keep read-only files, removed for good; default locations "
         "left alone; 0 keep patterns apply."},
        // A drive's name reaches the page escaped, as in the log.
        {hostile,
         "Drive /media/\\x1B[2Jx\\u202E: temporary files.\n"
         "Level 0: list only, remove nothing; default locations left alone; 0 keep "
         "patterns apply."},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatRunRecap(FixedOptions(c.values)), c.expected);
}

TEST(RunRecap, LevelsOutsideTheRangeAreNamedAsTheNearerBound) {
    EXPECT_EQ(LevelInWords(-4), LevelInWords(0));
    EXPECT_EQ(LevelInWords(9), LevelInWords(3));
    EXPECT_NE(LevelInWords(1), LevelInWords(2));
}

}  // namespace
}  // namespace sweepkin
