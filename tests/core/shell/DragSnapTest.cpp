#include "core/shell/DragSnap.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

namespace qs {
namespace {

// A 1280 x 1024 pixel screen (19200 x 15360 twips) and the main window's 5000 x 4500 twips.
DragGeometry screenWith(double left, double top, double twipsPerPixel = 15) {
    DragGeometry g;
    g.windowLeft = left;
    g.windowTop = top;
    g.windowWidth = 5000;
    g.windowHeight = 4500;
    g.screenWidth = 19200;
    g.screenHeight = 15360;
    g.twipsPerPixelX = twipsPerPixel;
    return g;
}

struct SnapCase {
    const char* what;
    DragGeometry geometry;
    float pressX, pressY, x, y;
    DragPosition expected;
};

void PrintTo(const SnapCase& row, std::ostream* os) {
    *os << row.what;
}

// "19 px from the left edge snaps" → "19PxFromTheLeftEdgeSnaps": the row's words as a test name.
std::string rowName(const ::testing::TestParamInfo<SnapCase>& info) {
    std::string name;
    bool wordStart = true;
    for (const char* c = info.param.what; *c != '\0'; ++c) {
        const auto u = static_cast<unsigned char>(*c);
        if (*c == '\'') {
            continue;
        }
        if (std::isalnum(u) == 0) {
            wordStart = true;
            continue;
        }
        name += wordStart ? static_cast<char>(std::toupper(u)) : *c;
        wordStart = false;
    }
    return name;
}

class DragSnapTable : public ::testing::TestWithParam<SnapCase> {};

TEST_P(DragSnapTable, PlacesTheWindow) {
    const SnapCase& c = GetParam();
    EXPECT_EQ(DragMainWindow(c.geometry, c.pressX, c.pressY, c.x, c.y), c.expected) << c.what;
}

DragGeometry secondMonitor(double left, double top) {
    DragGeometry g = screenWith(left, top);
    g.screenLeft = 19200;
    g.screenTop = 1500;
    return g;
}

// Right edge flush at 19200 - 5000 = 14200; bottom snap at 15360 - 4500 - 510 = 10350, entered
// when the window's bottom edge is within 300 twips of 15360, i.e. its top within 300 of 10860.
INSTANTIATE_TEST_SUITE_P(
    Edges, DragSnapTable,
    ::testing::Values(
        SnapCase{"19 px from the left edge snaps", screenWith(285, 3000), 0, 0, 0, 0, {0, 3000}},
        SnapCase{"20 px from the left edge stays", screenWith(300, 3000), 0, 0, 0, 0, {300, 3000}},
        SnapCase{"19 px past the left edge snaps back", screenWith(-285, 3000), 0, 0, 0, 0, {0, 3000}},
        SnapCase{"20 px past the left edge stays", screenWith(-300, 3000), 0, 0, 0, 0, {-300, 3000}},
        SnapCase{"19 px from the right edge snaps", screenWith(13915, 3000), 0, 0, 0, 0, {14200, 3000}},
        SnapCase{"20 px from the right edge stays", screenWith(13900, 3000), 0, 0, 0, 0, {13900, 3000}},
        SnapCase{"19 px past the right edge snaps", screenWith(14485, 3000), 0, 0, 0, 0, {14200, 3000}},
        SnapCase{"19 px from the top snaps", screenWith(3000, 285), 0, 0, 0, 0, {3000, 0}},
        SnapCase{"20 px from the top stays", screenWith(3000, 300), 0, 0, 0, 0, {3000, 300}},
        SnapCase{"near the bottom keeps the 510 twips gap", screenWith(3000, 10575), 0, 0, 0, 0, {3000, 10350}},
        SnapCase{"20 px from the bottom stays", screenWith(3000, 10560), 0, 0, 0, 0, {3000, 10560}},
        SnapCase{"below the bottom snaps up", screenWith(3000, 11145), 0, 0, 0, 0, {3000, 10350}},
        SnapCase{"corner: both axes snap", screenWith(285, 10575), 0, 0, 0, 0, {0, 10350}},
        SnapCase{"far off-screen stays where dragged", screenWith(-5000, -4000), 0, 0, 0, 0, {-5000, -4000}},
        SnapCase{"pointer motion moves the window", screenWith(3000, 3000), 600, 90, 300, 200, {2700, 3110}},
        SnapCase{"half twips round to even (up)", screenWith(1000, 2000), 0.5F, 0.5F, 0, 0, {1000, 2000}},
        SnapCase{"half twips round to even (down)", screenWith(1000, 2000), 1.5F, 1.5F, 0, 0, {998, 1998}},
        SnapCase{
            "the vertical margin uses horizontal twips per pixel", screenWith(250, 250, 12), 0, 0, 0, 0, {250, 250}},
        SnapCase{"a smaller margin still snaps inside it", screenWith(235, 235, 12), 0, 0, 0, 0, {0, 0}},
        SnapCase{"second monitor: its left and top edges", secondMonitor(19485, 1785), 0, 0, 0, 0, {19200, 1500}},
        SnapCase{"second monitor: its right and bottom edges", secondMonitor(33115, 12075), 0, 0, 0, 0, {33400, 11850}},
        SnapCase{"second monitor: the first monitor's edge does not attract",
                 secondMonitor(19200 + 5000, 5000),
                 0,
                 0,
                 0,
                 0,
                 {24200, 5000}}),
    rowName);

} // namespace
} // namespace qs
