#pragma once

#include <QPoint>

#include <cstdint>
#include <functional>

namespace qs::ui {

class Trail;

// Drives the trail from the gesture button's press, moves and release. A press that has not
// yet left the click radius draws nothing, so a plain click never flashes a dot on screen, and
// one held there past the hold-to-drag delay is the application's drag, which is no stroke.
class TrailFollower {
public:
    // Matches the capture's own click radius: within it a press is a click, not a stroke.
    static constexpr int kClickRadius = 4;

    // capturing: whether capture takes strokes now (not paused, not given up for Ctrl). nowMs:
    // a monotonic clock in milliseconds (the steady clock when empty).
    TrailFollower(Trail& trail, std::function<bool()> capturing, std::function<std::int64_t()> nowMs = {});

    void setEnabled(bool on);
    bool enabled() const { return m_enabled; }
    // The capture's hold-to-drag delay; 0 when presses are never handed on.
    void setHoldMs(int ms) { m_holdMs = ms; }

    void pressed(QPoint at);
    void moved(QPoint to);
    void released();

private:
    Trail& m_trail;
    std::function<bool()> m_capturing;
    std::function<std::int64_t()> m_nowMs;
    bool m_enabled = false;
    bool m_pressed = false;
    int m_holdMs = 0;
    std::int64_t m_pressedAt = 0;
    QPoint m_start;
};

} // namespace qs::ui
