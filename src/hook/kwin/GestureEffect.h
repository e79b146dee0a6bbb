#pragma once

#include "hook/common/StrokeRecorder.h"

#include <QDBusContext>
#include <QObject>
#include <QPoint>
#include <QStringList>
#include <QTimer>

#include <kwineffects.h>

#include <memory>

class QAction;
class QDBusServiceWatcher;

namespace qs::kwin {

// The gesture button's strokes inside KWin. While the program that asked for them runs, a pointer
// shortcut on the button (no modifier: Ctrl or any other gives the button its normal use) takes
// the press, and the pointer is intercepted until the release. A stroke goes to the program over
// the session bus; a press that stays a click, or that belongs to its window (an excluded
// application, a fullscreen window, a hold for a drag), goes back to the program too, which hands
// it to the window through fake input while the shortcut is lifted.
//
// Everything runs on KWin's own thread, so nothing here ever waits: calls to the program are
// sent without waiting for an answer, and a Wayland client is never started from here.
class GestureEffect final : public KWin::Effect, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.quillstorm.Gestures")
public:
    GestureEffect();
    ~GestureEffect() override;

    static bool supported() { return true; }
    bool isActive() const override { return m_drawing; }
    void windowInputMouseEvent(QEvent* event) override;

public Q_SLOTS:
    // The calls the program makes; any other caller is refused.
    // Takes the gesture button for the caller, which must own the program's bus name; later calls
    // change the options. button: X number (2 middle, 3 right, 8 and 9 the side buttons).
    Q_SCRIPTABLE bool Start(int button, const QStringList& excludedClasses, bool fullscreenPassThrough, int holdMs);
    // The button goes back to the applications until Resume.
    Q_SCRIPTABLE void Suspend();
    Q_SCRIPTABLE void Resume();
    // After a press was handed on: the shortcut takes the button again.
    Q_SCRIPTABLE void Rearm();
    Q_SCRIPTABLE void Stop();

private:
    bool fromPeer();
    void arm();
    void disarm();
    void pressed();
    void finish();
    void handOn(bool held);
    void send(const QString& method, const QList<QVariant>& arguments);
    bool keepsButton(const QPoint& at) const;

    QString m_peer;
    std::unique_ptr<QDBusServiceWatcher> m_peerWatch;
    QAction* m_shortcut = nullptr;
    Qt::MouseButton m_button = Qt::RightButton;
    QStringList m_excluded;
    bool m_fullscreenPassThrough = false;
    bool m_suspended = false;
    bool m_drawing = false;
    // A press was handed on and the program has not yet said it is through.
    bool m_handingOn = false;
    QTimer m_hold;
    hook::StrokeRecorder m_recorder;
};

} // namespace qs::kwin
