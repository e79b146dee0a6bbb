#include "platform/common/Arrangement.h"

#include <algorithm>
#include <limits>

namespace qs {
namespace {
constexpr std::int32_t kCascadeStep = 32;

// How far a point is from a rectangle along both axes (0 inside).
std::int64_t distance(const ScreenRect& r, std::int64_t x, std::int64_t y) {
    const std::int64_t dx = std::max<std::int64_t>({r.left - x, 0, x - (std::int64_t{r.left} + r.width - 1)});
    const std::int64_t dy = std::max<std::int64_t>({r.top - y, 0, y - (std::int64_t{r.top} + r.height - 1)});
    return dx + dy;
}

std::size_t monitorOf(const std::vector<Monitor>& monitors, const ScreenRect& window) {
    const std::int64_t cx = std::int64_t{window.left} + window.width / 2;
    const std::int64_t cy = std::int64_t{window.top} + window.height / 2;
    std::size_t best = 0;
    std::int64_t bestDistance = std::numeric_limits<std::int64_t>::max();
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        const std::int64_t d = distance(monitors[i].area, cx, cy);
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

} // namespace

std::vector<ScreenRect> CascadeRects(ScreenRect work, std::size_t n) {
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

std::vector<ScreenRect> TileRects(ScreenRect work, std::size_t n, bool horizontal) {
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

std::vector<ScreenRect> ArrangePerMonitor(const std::vector<Monitor>& monitors, const std::vector<ScreenRect>& windows,
                                          Layout layout) {
    std::vector<ScreenRect> out = windows;
    if (monitors.empty()) {
        return out;
    }
    std::vector<std::vector<std::size_t>> members(monitors.size());
    for (std::size_t i = 0; i < windows.size(); ++i) {
        members[monitorOf(monitors, windows[i])].push_back(i);
    }
    for (std::size_t m = 0; m < monitors.size(); ++m) {
        const ScreenRect work = monitors[m].work;
        const std::size_t n = members[m].size();
        const auto rects =
            layout == Layout::Cascade ? CascadeRects(work, n) : TileRects(work, n, layout == Layout::Horizontal);
        for (std::size_t k = 0; k < n; ++k) {
            out[members[m][k]] = rects[k];
        }
    }
    return out;
}

} // namespace qs
