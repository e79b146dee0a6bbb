#include "platform/x11/Arrangement.h"

#include <gtest/gtest.h>

namespace qs::x11 {
namespace {

TEST(Arrangement, TilesShareTheWorkAreaWithoutGapsOrOverlap) {
    const ScreenRect work{10, 20, 1000, 701};
    const auto h = tileRects(work, 3, true);
    EXPECT_EQ(h, (std::vector<ScreenRect>{{10, 20, 1000, 234}, {10, 254, 1000, 234}, {10, 488, 1000, 233}}));
    const auto v = tileRects(work, 3, false);
    EXPECT_EQ(v, (std::vector<ScreenRect>{{10, 20, 334, 701}, {344, 20, 333, 701}, {677, 20, 333, 701}}));
    EXPECT_TRUE(tileRects(work, 0, true).empty());
    // More windows than pixels still gives every window a size.
    for (const ScreenRect& r : tileRects({0, 0, 2, 2}, 5, false)) {
        EXPECT_GE(r.width, 1);
    }
}

TEST(Arrangement, CascadeStepsAndStartsOverInsideTheArea) {
    const auto c = cascadeRects({0, 0, 300, 150}, 4); // room for two steps down
    EXPECT_EQ(c, (std::vector<ScreenRect>{{0, 0, 200, 100}, {32, 32, 200, 100}, {0, 0, 200, 100}, {32, 32, 200, 100}}));
    for (const ScreenRect& r : cascadeRects({0, 0, 1, 1}, 3)) {
        EXPECT_EQ(r, (ScreenRect{0, 0, 1, 1}));
    }
}

} // namespace
} // namespace qs::x11
