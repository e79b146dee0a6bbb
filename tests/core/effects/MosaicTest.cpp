#include "core/effects/Mosaic.h"

#include <gtest/gtest.h>

namespace {

TEST(MosaicGrid, NearestCellCounts) {
    const auto surface = qs::MosaicGridFor(qs::kMosaicSurfaceWidthTwips, qs::kMosaicSurfaceHeightTwips);
    EXPECT_EQ(surface.rows, 37);
    EXPECT_EQ(surface.columns, 66);
    EXPECT_EQ(qs::MosaicGridFor(112, 113).columns, 1);
    EXPECT_EQ(qs::MosaicGridFor(112, 113).rows, 2);
    EXPECT_EQ(qs::MosaicGridFor(0, -40).rows, 0);
}

TEST(MosaicGreen, PositiveFloorAndNegativeInversion) {
    struct Case {
        int sampled;
        int positive;
        int negative;
    };
    const Case cases[] = {
        {0, 50, 255}, {49, 50, 206}, {50, 50, 205}, {51, 51, 204}, {200, 200, 55}, {255, 255, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(qs::MosaicGreen(c.sampled, false), c.positive) << c.sampled;
        EXPECT_EQ(qs::MosaicGreen(c.sampled, true), c.negative) << c.sampled;
    }
}

TEST(MosaicPhase, FlipsEveryThirteenFrames) {
    qs::MosaicPhase phase;
    for (int cycle = 0; cycle < 3; ++cycle) {
        const bool expected = cycle % 2 == 1;
        for (int f = 0; f < qs::kMosaicFramesPerPhase; ++f) {
            ASSERT_EQ(phase.negative(), expected) << "cycle " << cycle << " frame " << f;
            phase.frameDone();
        }
    }
    EXPECT_TRUE(phase.negative());
}

TEST(MosaicPhase, StartResetsThePhaseButNotTheCounter) {
    qs::MosaicPhase phase;
    for (int f = 0; f < 18; ++f) {
        phase.frameDone();
    }
    ASSERT_TRUE(phase.negative());
    ASSERT_EQ(phase.frameCounter(), 5);
    phase.start();
    EXPECT_FALSE(phase.negative());
    EXPECT_EQ(phase.frameCounter(), 5);
    for (int f = 0; f < 7; ++f) {
        phase.frameDone();
    }
    EXPECT_FALSE(phase.negative());
    phase.frameDone();
    EXPECT_TRUE(phase.negative());
}

} // namespace
