#pragma once

#include "core/effects/Scroller.h"
#include "platform/Clock.h"
#include "ui/mainwindow/QsSeams.h"

#include <QFont>
#include <QObject>
#include <QString>
#include <QTimer>

namespace qs::ui {

class PictureBox;

// The help panel's rolling text, driven by a timer so nothing waits for it: about every
// 10 ms a pass reads the clock, and at most every 31 ms a step draws the entering line,
// rolls the panel up by one pixel and clears its bottom row.
class HelpScroller : public QObject, public HelpPanel {
    Q_OBJECT
public:
    // The target (the panel) and the clock must outlive this object.
    HelpScroller(PictureBox& target, Clock& clock, QObject* parent = nullptr);

    // The panel turned on (shown, cleared, text colour set): takes its size and text height,
    // loads the help text and starts rolling. Returns at once; loopEnded() tells when the
    // rolling stops.
    void start();
    // The same, and whenLoopEnds runs at the first loopEnded() after it.
    void start(std::function<void()> whenLoopEnds) override;
    // The panel turned off: rolling stops and the text is dropped.
    void stop() override;
    // A click on the panel: pauses or resumes. While the panel is off it only flips the flag.
    void click() override;
    // The next start begins with line 0 (every release of the help button).
    void resetLineIndex() override { m_state.resetLineIndex(); }

    bool isRunning() const { return m_state.ScrollRunning(); }
    const ScrollState& state() const { return m_state; }

    // One pass of the rolling loop; the timer calls it, tests call it with a fake clock.
    void pass();

signals:
    // The rolling stopped, by a pause or a stop.
    void loopEnded();

private:
    void paint(const ScrollStep& step);

    PictureBox& m_target;
    Clock& m_clock;
    ScrollState m_state;
    QTimer m_timer;
    bool m_started = false;
};

// The font a help line is drawn in: the panel's, narrowed further for a line wider than the strip
// (the rules of colons), so that no line loses characters at its ends.
QFont HelpLineFont(const QFont& panelFont, const QString& line, int stripWidth);

// The status-line text for a pointer over the panel, for the panel that is on (none: empty).
QString PictxtHoverText(bool helpShown, bool aboutShown);

} // namespace qs::ui
