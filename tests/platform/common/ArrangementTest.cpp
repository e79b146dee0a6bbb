#include "platform/common/Arrangement.h"

#include <gtest/gtest.h>

namespace qs {
namespace {

TEST(Arrangement, TilesShareTheWorkAreaWithoutGapsOrOverlap) {
    const ScreenRect work{10, 20, 1000, 701};
    const auto h = TileRects(work, 3, true);
    EXPECT_EQ(h, (std::vector<ScreenRect>{{10, 20, 1000, 234}, {10, 254, 1000, 234}, {10, 488, 1000, 233}}));
    const auto v = TileRects(work, 3, false);
    EXPECT_EQ(v, (std::vector<ScreenRect>{{10, 20, 334, 701}, {344, 20, 333, 701}, {677, 20, 333, 701}}));
    EXPECT_TRUE(TileRects(work, 0, true).empty());
    // More windows than pixels still gives every window a size.
    for (const ScreenRect& r : TileRects({0, 0, 2, 2}, 5, false)) {
        EXPECT_GE(r.width, 1);
    }
}

TEST(Arrangement, CascadeStepsAndStartsOverInsideTheArea) {
    const auto c = CascadeRects({0, 0, 300, 150}, 4); // room for two steps down
    EXPECT_EQ(c, (std::vector<ScreenRect>{{0, 0, 200, 100}, {32, 32, 200, 100}, {0, 0, 200, 100}, {32, 32, 200, 100}}));
    for (const ScreenRect& r : CascadeRects({0, 0, 1, 1}, 3)) {
        EXPECT_EQ(r, (ScreenRect{0, 0, 1, 1}));
    }
}

TEST(Arrangement, EachMonitorArrangesItsOwnWindowsInsideItsWorkArea) {
    // Two monitors side by side, a panel along the bottom of the left one only.
    const std::vector<Monitor> two{{{0, 0, 800, 600}, {0, 0, 800, 570}}, {{800, 0, 1024, 768}, {800, 0, 1024, 768}}};
    struct Case {
        const char* what;
        std::vector<Monitor> monitors;
        std::vector<ScreenRect> windows;
        Layout layout;
        std::vector<ScreenRect> expected;
    };
    const Case cases[] = {
        {"tiles stay on their monitor",
         two,
         {{10, 10, 300, 200}, {900, 100, 300, 300}, {400, 300, 300, 200}},
         Layout::Horizontal,
         {{0, 0, 800, 285}, {800, 0, 1024, 768}, {0, 285, 800, 285}}},
        {"side by side per monitor",
         two,
         {{900, 100, 300, 300}, {1200, 400, 300, 300}},
         Layout::Vertical,
         {{800, 0, 512, 768}, {1312, 0, 512, 768}}},
        {"a cascade starts at each monitor's corner",
         two,
         {{10, 10, 300, 200}, {900, 100, 300, 300}, {20, 20, 300, 200}},
         Layout::Cascade,
         {{0, 0, 533, 380}, {800, 0, 682, 512}, {32, 32, 533, 380}}},
        {"a window across the seam goes where its centre is",
         two,
         {{700, 0, 300, 100}},
         Layout::Horizontal,
         {{800, 0, 1024, 768}}},
        {"a window off every monitor goes to the nearest",
         two,
         {{-500, 50, 100, 100}, {3000, 900, 100, 100}},
         Layout::Vertical,
         {{0, 0, 800, 570}, {800, 0, 1024, 768}}},
        {"no monitor known: nothing moves", {}, {{5, 5, 50, 50}}, Layout::Cascade, {{5, 5, 50, 50}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ArrangePerMonitor(c.monitors, c.windows, c.layout), c.expected) << c.what;
    }
}

} // namespace
} // namespace qs
