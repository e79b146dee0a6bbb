#pragma once

#include "platform/Geometry.h"

#include <cstddef>
#include <vector>

namespace qs::x11 {

// Outer rectangles (frames included) for n windows inside the work area, in the order given.
// Cascade: windows two thirds of the area, each one step lower and to the right, starting over
// at the corner when the next would leave the area. Tile: equal strips, one above the other
// (horizontal) or side by side; the first strips take the leftover pixels.
std::vector<ScreenRect> cascadeRects(ScreenRect work, std::size_t n);
std::vector<ScreenRect> tileRects(ScreenRect work, std::size_t n, bool horizontal);

} // namespace qs::x11
