#include "ui/overlay/TrailFollower.h"

#include "ui/overlay/Trail.h"

#include <chrono>

namespace qs::ui {

TrailFollower::TrailFollower(Trail& trail, std::function<bool()> capturing, std::function<std::int64_t()> nowMs)
    : m_trail(trail), m_capturing(std::move(capturing)), m_nowMs(std::move(nowMs)) {
    if (!m_nowMs) {
        m_nowMs = [] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::steady_clock::now().time_since_epoch())
                .count();
        };
    }
}

void TrailFollower::setEnabled(bool on) {
    m_enabled = on;
    if (!on) {
        m_pressed = false;
        m_trail.cancel();
    }
}

void TrailFollower::pressed(QPoint at) {
    m_pressed = m_enabled && (!m_capturing || m_capturing());
    m_start = at;
    m_pressedAt = m_nowMs();
}

void TrailFollower::moved(QPoint to) {
    if (!m_pressed) {
        return;
    }
    if (!m_trail.drawing()) {
        const QPoint d = to - m_start;
        if (d.x() * d.x() + d.y() * d.y() <= kClickRadius * kClickRadius) {
            return;
        }
        if (m_holdMs > 0 && m_nowMs() - m_pressedAt >= m_holdMs) {
            m_pressed = false;
            return;
        }
        m_trail.begin(m_start);
    }
    m_trail.extend(to);
}

void TrailFollower::released() {
    m_pressed = false;
    m_trail.end();
}

} // namespace qs::ui
