#pragma once

#include <cstdint>

namespace qs {

// The integer nearest to v, ties to the even one; saturates at the 32-bit range and gives 0
// for NaN so that no stroke, however strange, can make a conversion undefined.
std::int32_t Nearest(double v);

} // namespace qs
