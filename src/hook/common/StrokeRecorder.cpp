#include "hook/common/StrokeRecorder.h"

#include <algorithm>

namespace qs::hook {

void StrokeRecorder::begin(std::int32_t x, std::int32_t y) {
    m_points.clear();
    m_points.reserve(kMaxStrokePoints);
    m_press = {x, y};
    m_points.push_back(m_press);
    m_latest = m_press;
    m_latestKept = true;
    m_stride = 1;
    m_sinceKept = 0;
    m_recording = true;
    m_moved = false;
}

void StrokeRecorder::add(std::int32_t x, std::int32_t y) {
    // A release or a repeated event at the same place adds nothing to the shape.
    if (!m_recording || StrokePoint{x, y} == m_latest) {
        return;
    }
    const std::int64_t dx = std::int64_t{x} - m_press.x;
    const std::int64_t dy = std::int64_t{y} - m_press.y;
    if (dx * dx + dy * dy > std::int64_t{kClickRadius} * kClickRadius) {
        m_moved = true;
    }
    m_latest = {x, y};
    m_latestKept = false;
    if (++m_sinceKept >= m_stride) {
        keep(m_latest);
    }
}

void StrokeRecorder::keep(StrokePoint p) {
    if (m_points.size() == kMaxStrokePoints) {
        // Halve the density: keep indexes 0, 2, 4, ... and sample every other point from now on.
        std::size_t out = 0;
        for (std::size_t i = 0; i < m_points.size(); i += 2) {
            m_points[out++] = m_points[i];
        }
        m_points.resize(out);
        m_stride *= 2;
    }
    m_points.push_back(p);
    m_sinceKept = 0;
    m_latestKept = true;
}

bool StrokeRecorder::finish() {
    if (!m_recording) {
        return false;
    }
    m_recording = false;
    if (!m_latestKept) {
        // The release position ends the shape even when it fell between two samples.
        if (m_points.size() == kMaxStrokePoints) {
            m_points.back() = m_latest;
        } else {
            m_points.push_back(m_latest);
        }
        m_latestKept = true;
    }
    return m_moved;
}

void StrokeRecorder::cancel() {
    m_recording = false;
    m_moved = false;
    m_points.clear();
}

void LastStroke::store(const std::vector<StrokePoint>& points) {
    const std::lock_guard lock(m_mutex);
    m_points.assign(points.begin(),
                    points.begin() + static_cast<std::ptrdiff_t>(std::min(points.size(), kMaxStrokePoints)));
}

std::int32_t LastStroke::copyTo(StrokePoint* out) const {
    const std::lock_guard lock(m_mutex);
    std::copy(m_points.begin(), m_points.end(), out);
    return static_cast<std::int32_t>(m_points.size());
}

} // namespace qs::hook
