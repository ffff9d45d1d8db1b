#include "engine/human_size.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/translate.h"

namespace sweepkin {
namespace {

TEST(HumanSize, PicksTheUnitAndRoundsToTheNearest) {
    SetLanguage("");
    constexpr std::int64_t kKiB = 1024;
    constexpr std::int64_t kMiB = kKiB * 1024;
    constexpr std::int64_t kGiB = kMiB * 1024;
    const struct {
        std::int64_t bytes;
        const char* shown;
    } cases[] = {
        {-5, "0 bytes"},
        {0, "0 bytes"},
        {1, "1 byte"},
        {1023, "1023 bytes"},
        {1024, "1.0 KiB"},
        {1536, "1.5 KiB"},
        {10188, "9.9 KiB"},  // 9.949 KiB
        {10189, "10 KiB"},   // 9.950 KiB rounds up into whole units
        {10 * kKiB + 511, "10 KiB"},
        {10 * kKiB + 512, "11 KiB"},
        {kMiB - 1, "1.0 MiB"},  // 1023.999 KiB carries into the next unit
        {kMiB, "1.0 MiB"},
        {264212084 * kKiB, "252 GiB"},
        {1024 * kGiB, "1.0 TiB"},
        {std::numeric_limits<std::int64_t>::max(), "8.0 EiB"},
    };
    for (const auto& c : cases) EXPECT_EQ(HumanSize(c.bytes), c.shown) << c.bytes;
}

TEST(HumanSize, OfKBytesScalesAndStopsAtTheLargest) {
    SetLanguage("");
    constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
    const struct {
        std::int64_t kbytes;
        const char* shown;
    } cases[] = {
        {std::numeric_limits<std::int64_t>::min(), "0 bytes"},
        {-1, "0 bytes"},
        {0, "0 bytes"},
        {1, "1.0 KiB"},
        {264212084, "252 GiB"},
        {kMost / 1024, "8.0 EiB"},
        {kMost / 1024 + 1, "8.0 EiB"},  // beyond bytes: no wrap into a negative size
        {kMost, "8.0 EiB"},
    };
    for (const auto& c : cases) EXPECT_EQ(HumanSizeOfKBytes(c.kbytes), c.shown) << c.kbytes;
}

TEST(HumanSize, SpeaksTheUsersLanguage) {
    SetLanguage("de");
    EXPECT_EQ(HumanSize(1536), "1,5 KiB");
    EXPECT_EQ(HumanSize(2), "2 Bytes");
    SetLanguage("");
}

}  // namespace
}  // namespace sweepkin
