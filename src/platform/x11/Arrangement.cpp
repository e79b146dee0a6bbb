#include "platform/x11/Arrangement.h"

#include <algorithm>

namespace qs::x11 {
namespace {
constexpr std::int32_t kCascadeStep = 32;
}

std::vector<ScreenRect> cascadeRects(ScreenRect work, std::size_t n) {
    std::vector<ScreenRect> out;
    const std::int32_t w = std::max(1, work.width * 2 / 3);
    const std::int32_t h = std::max(1, work.height * 2 / 3);
    const std::int32_t room = std::min(work.width - w, work.height - h);
    const std::size_t positions = static_cast<std::size_t>(std::max(0, room) / kCascadeStep) + 1;
    for (std::size_t i = 0; i < n; ++i) {
        const auto offset = static_cast<std::int32_t>(i % positions) * kCascadeStep;
        out.push_back({work.left + offset, work.top + offset, w, h});
    }
    return out;
}

std::vector<ScreenRect> tileRects(ScreenRect work, std::size_t n, bool horizontal) {
    std::vector<ScreenRect> out;
    if (n == 0) {
        return out;
    }
    const auto count = static_cast<std::int32_t>(n);
    const std::int32_t total = horizontal ? work.height : work.width;
    const std::int32_t base = total / count;
    const std::int32_t extra = total % count;
    std::int32_t pos = horizontal ? work.top : work.left;
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t size = std::max(1, base + (i < extra ? 1 : 0));
        if (horizontal) {
            out.push_back({work.left, pos, work.width, size});
        } else {
            out.push_back({pos, work.top, size, work.height});
        }
        pos += size;
    }
    return out;
}

} // namespace qs::x11
