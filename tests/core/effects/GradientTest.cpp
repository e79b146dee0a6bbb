#include "core/effects/Gradient.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using qs::GradientPlan;

// One filled box of a fill in 512-unit coordinates, right and bottom exclusive.
struct GradientBand {
    int left;
    int top;
    int right;
    int bottom;
    std::int32_t colour;
};

// The fill painted box by box, as the painter would without ColourAt: for each band the
// horizontal box (top to bottom) and then the vertical one (left to right).
std::vector<GradientBand> gradientBands(const GradientPlan& plan) {
    std::vector<GradientBand> bands;
    for (int i = 0; i < qs::kGradientBandCount; ++i) {
        const std::int32_t c = qs::BandColour(plan, i);
        if (plan.topToBottom) {
            bands.push_back({0, 2 * i, qs::kGradientUnits, 2 * i + 2, c});
        }
        if (plan.leftToRight) {
            bands.push_back({2 * i, 0, 2 * i + 2, qs::kGradientUnits, c});
        }
    }
    return bands;
}

TEST(SplitColour, SplitsPackedChannels) {
    struct Case {
        std::int32_t colour;
        std::int32_t red, green, blue;
    };
    const Case cases[] = {
        {0, 0, 0, 0},
        {255, 255, 0, 0},
        {65280, 0, 255, 0},
        {16777215, 255, 255, 255},
        {1 + 2 * 256 + 3 * 65536, 1, 2, 3},
        {-1, 255, 255, -1},
    };
    for (const auto& c : cases) {
        std::int32_t r = 7, g = 7, b = 7;
        qs::SplitColour(c.colour, r, g, b);
        EXPECT_EQ(r, c.red) << c.colour;
        EXPECT_EQ(g, c.green) << c.colour;
        EXPECT_EQ(b, c.blue) << c.colour;
    }
}

struct PlanCase {
    const char* what;
    GradientPlan plan;
    bool topToBottom, leftToRight;
    std::int32_t first, last;
};

TEST(GradientPlan, ChannelsDirectionsAndEndBands) {
    const PlanCase cases[] = {
        {"black: no channel", qs::FadeColourPlan(0, true, false, false), true, false, 0, 0},
        {"red 1: presence only", qs::FadeColourPlan(1, true, false, false), true, false, 0, 255},
        {"green bar", qs::FadeColourPlan(65280, true, false, false), true, false, 0, 65280},
        {"invert by default", qs::FadeColourPlan(65280, true, false), true, false, 65280, 0},
        {"white", qs::FadeColourPlan(16777215, false, true, false), false, true, 0, 16777215},
        {"dim mixed colour", qs::FadeColourPlan(1 + 65536, true, true, false), true, true, 0, 255 + 255 * 65536},
        {"components: none named is blue, left to right", qs::FadeComponentsPlan(false, false, false, false, {}), false,
         true, 255 * 65536, 0},
        {"components: blue kept beside green", qs::FadeComponentsPlan(false, true, true, true, false, false), true,
         false, 0, 255 * 256 + 255 * 65536},
        {"components: red and blue", qs::FadeComponentsPlan(true, false, true, true, false, false), true, false, 0,
         255 + 255 * 65536},
        {"components: top to bottom implies not left to right", qs::FadeComponentsPlan(true, false, false, true, {}),
         true, false, 255, 0},
        {"components: neither direction falls back to left to right",
         qs::FadeComponentsPlan(true, false, false, false, false), false, true, 255, 0},
        {"components: both directions", qs::FadeComponentsPlan(false, true, false, true, true, false), true, true, 0,
         65280},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.plan.topToBottom, c.topToBottom);
        EXPECT_EQ(c.plan.leftToRight, c.leftToRight);
        EXPECT_EQ(qs::BandColour(c.plan, 0), c.first);
        EXPECT_EQ(qs::BandColour(c.plan, qs::kGradientBandCount - 1), c.last);
        const auto bands = gradientBands(c.plan);
        EXPECT_EQ(bands.size(), qs::kGradientBandCount * ((c.topToBottom ? 1u : 0u) + (c.leftToRight ? 1u : 0u)));
    }
}

TEST(GradientPlan, FadeColourWithoutDirectionPaintsNothing) {
    const auto plan = qs::FadeColourPlan(65280, false, false);
    EXPECT_TRUE(gradientBands(plan).empty());
    EXPECT_FALSE(qs::ColourAt(plan, 0, 0).has_value());
}

// Painting the boxes in order on a 512 × 512 grid must give exactly what ColourAt predicts
// for every point: the painter relies on ColourAt instead of drawing 512 boxes.
TEST(GradientPlan, ColourAtMatchesPaintingTheBoxesInOrder) {
    const GradientPlan plans[] = {
        qs::FadeColourPlan(65280, true, false, false),
        qs::FadeComponentsPlan(true, false, false, false, {}),
        qs::FadeColourPlan(255 + 65536, true, true, false),
        qs::FadeColourPlan(65280, true, true, true),
    };
    constexpr int n = qs::kGradientUnits;
    for (const auto& plan : plans) {
        std::vector<std::int32_t> grid(n * n, -1);
        for (const auto& b : gradientBands(plan)) {
            for (int y = b.top; y < b.bottom; ++y) {
                for (int x = b.left; x < b.right; ++x) {
                    grid[static_cast<std::size_t>(y * n + x)] = b.colour;
                }
            }
        }
        int mismatches = 0;
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                const auto want = qs::ColourAt(plan, qs::BandAtPixel(y, n), qs::BandAtPixel(x, n));
                ASSERT_TRUE(want.has_value());
                mismatches += grid[static_cast<std::size_t>(y * n + x)] != *want ? 1 : 0;
            }
        }
        EXPECT_EQ(mismatches, 0);
    }
}

TEST(GradientPlan, BothDirectionsTheLargerCoordinateWins) {
    const auto plan = qs::FadeColourPlan(65280, true, true, false);
    EXPECT_EQ(qs::ColourAt(plan, 10, 200), 200 * 256);
    EXPECT_EQ(qs::ColourAt(plan, 200, 10), 200 * 256);
    const auto inverted = qs::FadeColourPlan(65280, true, true, true);
    EXPECT_EQ(qs::ColourAt(inverted, 10, 200), 55 * 256);
}

TEST(BandAtPixel, EndsAreTheEndBandsAtAnySize) {
    for (const int count : {1, 2, 3, 15, 16, 255, 512, 1024}) {
        SCOPED_TRACE(count);
        EXPECT_EQ(qs::BandAtPixel(0, count), 0);
        if (count > 1) {
            EXPECT_EQ(qs::BandAtPixel(count - 1, count), qs::kGradientBandCount - 1);
        }
        for (int p = 1; p < count; ++p) {
            ASSERT_LE(qs::BandAtPixel(p - 1, count), qs::BandAtPixel(p, count));
        }
    }
    EXPECT_EQ(qs::BandAtPixel(-3, 15), 0);
    EXPECT_EQ(qs::BandAtPixel(99, 15), qs::kGradientBandCount - 1);
}

} // namespace
