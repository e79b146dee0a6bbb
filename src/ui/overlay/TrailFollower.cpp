#include "ui/overlay/TrailFollower.h"

#include "ui/overlay/Trail.h"

namespace qs::ui {

TrailFollower::TrailFollower(Trail& trail, std::function<bool()> capturing)
    : m_trail(trail), m_capturing(std::move(capturing)) {}

void TrailFollower::setEnabled(bool on) {
    m_enabled = on;
    if (!on) {
        released();
    }
}

void TrailFollower::pressed(QPoint at) {
    m_pressed = m_enabled && (!m_capturing || m_capturing());
    m_start = at;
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
        m_trail.begin(m_start);
    }
    m_trail.extend(to);
}

void TrailFollower::released() {
    m_pressed = false;
    m_trail.end();
}

} // namespace qs::ui
