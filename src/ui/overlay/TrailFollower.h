#pragma once

#include <QPoint>

#include <functional>

namespace qs::ui {

class Trail;

// Drives the trail from the gesture button's press, moves and release. A press that has not
// yet left the click radius draws nothing, so a plain click never flashes a dot on screen.
class TrailFollower {
public:
    // Matches the capture's own click radius: within it a press is a click, not a stroke.
    static constexpr int kClickRadius = 4;

    // capturing: whether capture takes strokes now (not paused, not given up for Ctrl).
    TrailFollower(Trail& trail, std::function<bool()> capturing);

    void setEnabled(bool on);
    bool enabled() const { return m_enabled; }

    void pressed(QPoint at);
    void moved(QPoint to);
    void released();

private:
    Trail& m_trail;
    std::function<bool()> m_capturing;
    bool m_enabled = false;
    bool m_pressed = false;
    QPoint m_start;
};

} // namespace qs::ui
