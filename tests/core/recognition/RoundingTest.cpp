#include "core/recognition/Rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(Nearest, RoundsHalfToEvenAndSaturates) {
    struct Case {
        double in;
        std::int32_t out;
    };
    const Case cases[] = {
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {-0.5, 0},
        {-1.5, -2},
        {2.4999, 2},
        {2.5001, 3},
        {1e12, std::numeric_limits<std::int32_t>::max()},
        {-1e12, std::numeric_limits<std::int32_t>::min()},
        {std::nan(""), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(qs::Nearest(c.in), c.out) << c.in;
    }
}

} // namespace
