#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPoint>
#include <QRegion>
#include <QTimer>
#include <QWidget>

namespace qs::ui {

// The stroke drawn on screen while it is drawn. The window is override-redirect, takes no input
// (an empty input shape), no focus and no click, so a press right after a stroke reaches the
// window below. With a compositor it is see-through; without one its visible shape is the
// stroke itself.
class Trail final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPenWidth = 3;
    static constexpr int kReshapeMs = 16;

    // translucent: a compositor runs (ARGB window); otherwise the window is shaped.
    explicit Trail(bool translucent);

    void setColour(const QColor& colour) { m_colour = colour; }
    // Screen points of the stroke: the first one shows the window over the whole desktop.
    void begin(QPoint at);
    void extend(QPoint to);
    // The stroke is over: the window goes and forgets it, once every point given has been on
    // screen. A quick flick arrives in one burst, press to release, before any frame is painted.
    void end();
    // Hides the window and forgets the stroke at once, painted or not (the trail turned off).
    void cancel();
    bool drawing() const { return m_drawing; }
    const QPainterPath& path() const { return m_path; }
    // The window's shape while no compositor runs (the line itself, in window coordinates).
    const QRegion& shape() const { return m_shape; }
    bool translucent() const { return m_translucent; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect segmentBox(QPoint from, QPoint to) const;
    // The longest an ended stroke waits for its frame (a window that is never exposed).
    static constexpr int kLeaveAtMostMs = 250;

    const bool m_translucent;
    bool m_drawing = false;
    QColor m_colour{0, 255, 0};
    QPainterPath m_path;
    QPoint m_last;
    QRegion m_shape;
    QTimer m_reshape;
    // Points given since the last paint.
    bool m_unpainted = false;
    // Ended, waiting for its last frame to be on screen.
    bool m_leaving = false;
    QTimer m_leave;
};

} // namespace qs::ui
