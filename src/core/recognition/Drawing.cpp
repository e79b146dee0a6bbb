#include "core/recognition/Drawing.h"

#include "core/recognition/Rounding.h"

#include <algorithm>
#include <cstdint>

namespace qs {

namespace {

struct AxisBounds {
    std::int32_t min = 2000;
    std::int32_t max = 0;

    // The float is compared with the integer bound as it stands; only a strict crossing moves it.
    void take(float v) {
        const double value = static_cast<double>(v);
        if (value < static_cast<double>(min)) {
            min = Nearest(value);
        }
        if (value > static_cast<double>(max)) {
            max = Nearest(value);
        }
    }

    // A flat axis (extent under 10) is scaled against 1, not against min + 1. When the minimum is
    // itself 1 that divisor is 0: the axis then carries no shape and every point maps to 0, so
    // that no NaN or infinity ever reaches matching or the patron file. 64-bit arithmetic keeps
    // saturated bounds from overflowing.
    double divisor() const {
        std::int64_t top = max;
        if (top - static_cast<std::int64_t>(min) < 10) {
            top = 1;
        }
        return static_cast<double>(top - static_cast<std::int64_t>(min));
    }
};

double scale(float v, std::int32_t min, double extent, double divisor) {
    if (divisor == 0.0) {
        return 0.0;
    }
    return (static_cast<double>(v) - static_cast<double>(min)) * extent / divisor;
}

} // namespace

int DrawingPointCount(const Drawing& drawing) {
    return std::clamp(static_cast<int>(drawing.count), 0, kMaxPoints);
}

void NormaliseDrawing(Drawing& drawing, DotSink* sink) {
    if (sink != nullptr) {
        sink->erase();
    }
    const int count = DrawingPointCount(drawing);
    AxisBounds bx;
    AxisBounds by;
    for (int i = 0; i < count; ++i) {
        const auto u = static_cast<std::size_t>(i);
        bx.take(drawing.x[u]);
        by.take(drawing.y[u]);
    }
    const double divX = bx.divisor();
    const double divY = by.divisor();
    for (int i = 0; i < count; ++i) {
        const auto u = static_cast<std::size_t>(i);
        const double nx = scale(drawing.x[u], bx.min, kBoxWidth, divX);
        const double ny = scale(drawing.y[u], by.min, kBoxHeight, divY);
        if (sink != nullptr) {
            sink->dot(nx, ny, i == count - 1 ? 3 : 1);
        }
        drawing.x[u] = static_cast<float>(nx);
        drawing.y[u] = static_cast<float>(ny);
    }
}

void ClearDrawing(Drawing& drawing) {
    drawing.x.fill(0.0F);
    drawing.y.fill(0.0F);
}

} // namespace qs
