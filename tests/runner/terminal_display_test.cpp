#include "runner/terminal_display.h"

#include <gtest/gtest.h>

#include <climits>

namespace sweepkin {
namespace {

// The run's positions grow with the drive (a petabyte sparse file reaches INT_MAX);
// no figure may wrap.
TEST(TerminalDisplayTest, PercentNeverWrapsForHugePositions) {
    const struct {
        int position, maximum, percent;
    } cases[] = {
        {0, 100, 0},
        {50, 100, 50},
        {100, 100, 100},
        {250, 100, 100},
        {-5, 100, 0},
        {30'000'000, 60'000'000, 50},
        {INT_MAX / 2, INT_MAX, 49},
        {INT_MAX, INT_MAX, 100},
        {INT_MAX, 1'000, 100},
        {INT_MIN, INT_MAX, 0},
        {10, 0, 0},
        {10, -3, 0},
    };
    CleanRunState state;
    TerminalDisplay display(state, false);
    for (const auto& c : cases) {
        display.SetProgressMaximum(c.maximum);
        display.SetProgressPosition(c.position);
        EXPECT_EQ(display.Percent(), c.percent) << c.position << " of " << c.maximum;
    }

    display.SetProgressPosition(INT_MAX);
    display.StepProgress();
    EXPECT_EQ(display.ProgressPosition(), INT_MAX);
}

}  // namespace
}  // namespace sweepkin
