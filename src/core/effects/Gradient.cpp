#include "core/effects/Gradient.h"

#include <algorithm>

namespace qs {

namespace {

std::int32_t floorDiv(std::int32_t a, std::int32_t b) {
    std::int32_t q = a / b;
    if ((a % b != 0) && (a < 0)) {
        --q;
    }
    return q;
}

} // namespace

void SplitColour(std::int32_t colour, std::int32_t& red, std::int32_t& green, std::int32_t& blue) {
    blue = floorDiv(colour, 65536);
    const std::int32_t rest = colour - blue * 65536;
    green = floorDiv(rest, 256);
    red = rest - green * 256;
}

GradientPlan FadeColourPlan(std::int32_t colour, bool topToBottom, bool leftToRight, bool invert) {
    std::int32_t r = 0;
    std::int32_t g = 0;
    std::int32_t b = 0;
    SplitColour(colour, r, g, b);
    return {r != 0, g != 0, b != 0, topToBottom, leftToRight, invert};
}

GradientPlan FadeComponentsPlan(bool red, bool green, bool blue, bool topToBottom, std::optional<bool> leftToRight,
                                bool invert) {
    if (!red && !green) {
        blue = true;
    }
    bool ltr = leftToRight.value_or(!topToBottom);
    if (!topToBottom && !ltr) {
        ltr = true;
    }
    return {red, green, blue, topToBottom, ltr, invert};
}

std::int32_t BandColour(const GradientPlan& plan, int band) {
    const int i = std::clamp(band, 0, kGradientBandCount - 1);
    const std::int32_t v = plan.invert ? 255 - i : i;
    return (plan.red ? v : 0) + 256 * (plan.green ? v : 0) + 65536 * (plan.blue ? v : 0);
}

int BandAtPixel(int pixel, int pixelCount) {
    if (pixelCount <= 1 || pixel <= 0) {
        return 0;
    }
    if (pixel >= pixelCount - 1) {
        return kGradientBandCount - 1;
    }
    const long long unit = static_cast<long long>(pixel) * (kGradientUnits - 1) / (pixelCount - 1);
    return static_cast<int>(unit / 2);
}

std::optional<std::int32_t> ColourAt(const GradientPlan& plan, int rowBand, int columnBand) {
    if (plan.topToBottom && plan.leftToRight) {
        // Both boxes of a step are painted, the vertical one last: the later step wins.
        return BandColour(plan, std::max(rowBand, columnBand));
    }
    if (plan.topToBottom) {
        return BandColour(plan, rowBand);
    }
    if (plan.leftToRight) {
        return BandColour(plan, columnBand);
    }
    return std::nullopt;
}

} // namespace qs
