#pragma once

#include "platform/Geometry.h"

#include <cstddef>
#include <vector>

namespace qs {

// Outer rectangles (frames included) for n windows inside the work area, in the order given.
// Cascade: windows two thirds of the area, each one step lower and to the right, starting over
// at the corner when the next would leave the area. Tile: equal strips, one above the other
// (horizontal) or side by side; the first strips take the leftover pixels.
std::vector<ScreenRect> CascadeRects(ScreenRect work, std::size_t n);
std::vector<ScreenRect> TileRects(ScreenRect work, std::size_t n, bool horizontal);

enum class Layout { Cascade, Horizontal, Vertical };

// One monitor: all of it, and the part of it windows may use (panels left out).
struct Monitor {
    ScreenRect area;
    ScreenRect work;
};

// New outer rectangles for windows given by their present ones: every monitor arranges its own
// windows inside its own work area, so no window ends up across two monitors. A window belongs to
// the monitor holding its centre, else to the nearest one. Without monitors, nothing moves.
std::vector<ScreenRect> ArrangePerMonitor(const std::vector<Monitor>& monitors, const std::vector<ScreenRect>& windows,
                                          Layout layout);

} // namespace qs
