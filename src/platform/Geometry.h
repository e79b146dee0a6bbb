#pragma once

#include <cstdint>

namespace qs {

// A native top-level window; 0 means "no window".
using WindowId = std::uint64_t;

struct ScreenPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

struct ScreenRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

} // namespace qs
