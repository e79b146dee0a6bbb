#pragma once

#include "core/recognition/Drawing.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace qs::test {

using Points = std::vector<std::pair<float, float>>;

// A drawing holding these points in order, as the capture hands them over.
inline Drawing DrawingFromPoints(const Points& points) {
    Drawing d;
    for (std::size_t i = 0; i < points.size(); ++i) {
        d.x[i] = points[i].first;
        d.y[i] = points[i].second;
    }
    d.count = static_cast<std::int16_t>(points.size());
    return d;
}

} // namespace qs::test
