#include "core/shell/DragSnap.h"

#include "core/recognition/Rounding.h"

#include <cmath>

namespace qs {

namespace {

// The comparisons are made in single precision, as the distances always were.
bool within(double margin, double distance) {
    return margin > static_cast<double>(std::fabs(static_cast<float>(distance)));
}

} // namespace

DragPosition DragMainWindow(const DragGeometry& g, float pressX, float pressY, float x, float y) {
    const double margin = kSnapPixels * g.twipsPerPixelX;
    // Positions relative to the window's own screen, so a second monitor has edges too.
    const std::int32_t newLeft =
        Nearest(g.windowLeft - (static_cast<double>(pressX) - static_cast<double>(x)) - g.screenLeft);
    const std::int32_t newTop =
        Nearest(g.windowTop - (static_cast<double>(pressY) - static_cast<double>(y)) - g.screenTop);

    double left = newLeft;
    if (within(margin, newLeft)) {
        left = 0;
    } else if (within(margin, g.windowWidth + newLeft - g.screenWidth)) {
        left = g.screenWidth - g.windowWidth;
    }

    double top = newTop;
    if (within(margin, newTop)) {
        top = 0;
    } else if (within(margin, g.windowHeight + newTop - g.screenHeight)) {
        top = g.screenHeight - g.windowHeight - kBottomSnapGapTwips;
    }

    return {Nearest(left + g.screenLeft), Nearest(top + g.screenTop)};
}

} // namespace qs
