#pragma once

#include <cstdint>

namespace qs {

// Everything the main window's drag rule needs, in twips except twipsPerPixelX. The screen is
// the one the window is on: its origin lets the rule snap to the edges of any monitor.
struct DragGeometry {
    double windowLeft = 0;
    double windowTop = 0;
    double windowWidth = 0;
    double windowHeight = 0;
    double screenLeft = 0;
    double screenTop = 0;
    double screenWidth = 0;
    double screenHeight = 0;
    double twipsPerPixelX = 15;
};

struct DragPosition {
    std::int32_t left = 0;
    std::int32_t top = 0;
    friend bool operator==(const DragPosition&, const DragPosition&) = default;
};

// The gap kept between the window's bottom edge and the screen's bottom edge when it snaps.
inline constexpr std::int32_t kBottomSnapGapTwips = 510;
inline constexpr int kSnapPixels = 20;

// Where a drag puts the main window: the pointer is at (x, y), the press was at (pressX, pressY),
// both in the pressed control's coordinates (twips). Edges closer than twenty pixels (measured
// with the horizontal twips-per-pixel for both axes) snap flush to the left, right and top of the
// screen and to kBottomSnapGapTwips above its bottom; the horizontal position is decided first.
DragPosition DragMainWindow(const DragGeometry& geometry, float pressX, float pressY, float x, float y);

} // namespace qs
