#include "core/recognition/Rounding.h"

#include <cmath>
#include <limits>

namespace qs {

std::int32_t Nearest(double v) {
    if (std::isnan(v)) {
        return 0;
    }
    // nearbyint follows the current rounding mode, which is round-half-to-even by default.
    const double r = std::nearbyint(v);
    if (r >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (r <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(r);
}

} // namespace qs
