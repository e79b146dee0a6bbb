#pragma once

#include <array>
#include <cstdint>

namespace qs {

inline constexpr int kMaxPoints = 501;
// The normalisation box: the thumbnail's 1024 x 768 twips divided by 16.
inline constexpr int kBoxWidth = 64;
inline constexpr int kBoxHeight = 48;

// The last stroke: screen pixels after a fetch, box units after normalisation.
struct Drawing {
    std::array<float, kMaxPoints> x{};
    std::array<float, kMaxPoints> y{};
    std::int16_t count = 0;
};

// Receives what normalisation plots into the thumbnail; the UI paints it, core draws nothing.
class DotSink {
public:
    virtual ~DotSink() = default;
    virtual void erase() = 0;
    // A dot at (x, y) thumbnail pixels, size 1 or 3 pixels.
    virtual void dot(double x, double y, int size) = 0;
};

// The number of valid points: count held to 0..501, so that a corrupt count can never index
// outside the arrays.
int DrawingPointCount(const Drawing& drawing);

// Scales points 0..count-1 into the 64 x 48 box in place and reports each dot to sink (may be
// null): the thumbnail is erased first, even for an empty Drawing; the last point is 3 pixels
// wide, the others 1. Bounds start at 2000 / 0 and move only when a point crosses them strictly;
// an axis whose extent is under 10 is scaled against 1; an axis that would then be divided by 0
// (its minimum is 1) maps every point to 0.
void NormaliseDrawing(Drawing& drawing, DotSink* sink);
// Zeroes all 501 x and y values; count is kept.
void ClearDrawing(Drawing& drawing);

} // namespace qs
