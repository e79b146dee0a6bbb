#include "ui/shell/WindowAnimation.h"

#include <QGuiApplication>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace qs::ui {

namespace {

const QString kFadeName = QStringLiteral("qs_window_fade");

// Wayland lets no client set a window's opacity, and Qt says so at every step of a fade: there
// the fade keeps its time and its order of events, with the window shown or hidden whole.
bool platformFades() {
    static const bool fades = !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    return fades;
}

void setOpacity(QWidget& window, double opacity) {
    if (platformFades()) {
        window.setWindowOpacity(opacity);
    }
}

// One fade of one window; a child of the window so it dies with it.
class WindowFade final : public QVariantAnimation {
public:
    WindowFade(QWidget& window, double from, double to, int ms, std::function<void()> endState,
               std::function<void()> after)
        : QVariantAnimation(&window), m_window(&window), m_endState(std::move(endState)), m_after(std::move(after)) {
        setObjectName(kFadeName);
        setStartValue(from);
        setEndValue(to);
        setDuration(ms);
        connect(this, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            if (m_window) {
                setOpacity(*m_window, v.toDouble());
                // Without a repaint request the X connection holds opacity changes back until the
                // fade is over, and a compositor would see no fade at all.
                m_window->update();
            }
        });
        connect(this, &QAbstractAnimation::finished, this, &WindowFade::complete);
    }

    void complete() {
        if (m_completed) {
            return;
        }
        m_completed = true;
        stop();
        // Out of the way before the continuation runs: it may start the next fade.
        setObjectName(QString());
        deleteLater();
        if (m_window && m_endState) {
            m_endState();
        }
        if (m_window && m_after) {
            m_after();
        }
    }

private:
    QPointer<QWidget> m_window;
    std::function<void()> m_endState;
    std::function<void()> m_after;
    bool m_completed = false;
};

WindowFade* runningFade(const QWidget& window) {
    return window.findChild<WindowFade*>(kFadeName, Qt::FindDirectChildrenOnly);
}

void completeRunning(QWidget& window) {
    // A continuation may start another fade; complete those too before the caller's own.
    for (int guard = 0; guard < 16; ++guard) {
        WindowFade* fade = runningFade(window);
        if (fade == nullptr) {
            return;
        }
        fade->complete();
    }
}

// Sets or clears the stays-on-top flag in place. QWidget::setWindowFlags would unmap a shown
// window and leave the caller to map it again, and a window manager that gets the unmap and the
// map in one moment may end up with the window withdrawn for good.
void applyTopmost(QWidget& window, bool above) {
    Qt::WindowFlags flags = window.windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, above);
    if (flags == window.windowFlags()) {
        return;
    }
    QWindow* handle = window.windowHandle();
    if (handle == nullptr) {
        window.setWindowFlags(flags);
        return;
    }
    window.overrideWindowFlags(flags);
    handle->setFlags(flags);
}

void fadeIn(QWidget& window, std::int16_t& duration, std::function<void()> repaint, std::function<void()> done) {
    if (duration <= 0) {
        duration = kDefaultShowMs;
    }
    completeRunning(window);
    // A shown window fades in again from nothing without being unmapped first: see applyTopmost.
    applyTopmost(window, true);
    setOpacity(window, 0.0);
    window.show();
    window.raise();
    window.activateWindow();
    QWidget* w = &window;
    auto* fade = new WindowFade(
        window, 0.0, 1.0, duration, [w] { setOpacity(*w, 1.0); },
        [w, repaint = std::move(repaint), done = std::move(done)] {
            if (repaint) {
                repaint();
            }
            SetTopmost(*w, -1);
            if (done) {
                done();
            }
        });
    fade->start();
}

} // namespace

void Qs_AnimateWindow_Voir(QWidget& window, std::int16_t& duration, std::function<void()> repaint,
                           std::function<void()> done) {
    fadeIn(window, duration, std::move(repaint), std::move(done));
}

void Actions_AnimateWindow_Voir(QWidget& window, std::int16_t& duration, std::function<void()> done) {
    fadeIn(window, duration, {}, std::move(done));
}

void Qs_AnimateWindow_Cacher(QWidget& window, std::function<void()> done, int durationMs) {
    completeRunning(window);
    if (!window.isVisible()) {
        if (done) {
            done();
        }
        return;
    }
    QWidget* w = &window;
    auto* fade = new WindowFade(
        window, window.windowOpacity(), 0.0, durationMs,
        [w] {
            w->hide();
            // Opaque again for whoever shows it next without a fade.
            setOpacity(*w, 1.0);
        },
        std::move(done));
    fade->start();
}

bool isFading(const QWidget& window) {
    return runningFade(window) != nullptr;
}

void finishFade(QWidget& window) {
    completeRunning(window);
}

bool SetTopmost(QWidget& window, std::int16_t topmost) {
    const bool above = topmost == -1;
    applyTopmost(window, above);
    if (!window.isVisible()) {
        window.show();
    }
    return window.windowFlags().testFlag(Qt::WindowStaysOnTopHint) == above;
}

bool DragActionsWindow(QWidget& window) {
    QWindow* handle = window.windowHandle();
    return handle != nullptr && handle->startSystemMove();
}

} // namespace qs::ui
