#include "platform/OptionsDesktop.h"

#include "hook/include/QuillstormHook.h"
#include "shared/win32/WindowIdentity.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QRasterWindow>
#include <QScreen>
#include <QTimer>

#include <utility>
#include <vector>

#include <windows.h>

namespace qs {
namespace {

// Windows gives the pointer in device pixels, the trail is placed in Qt's: each screen keeps its
// device position as its top-left corner and is scaled from there.
ScreenPoint fromDevicePixels(POINT p) {
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect logical = screen->geometry();
        const qreal ratio = screen->devicePixelRatio();
        const QRect device(logical.topLeft(), logical.size() * ratio);
        if (device.contains(p.x, p.y)) {
            return {logical.left() + qRound((p.x - logical.left()) / ratio),
                    logical.top() + qRound((p.y - logical.top()) / ratio)};
        }
    }
    return {p.x, p.y};
}

// The capture library swallows the gesture button before anything else in the session is told
// of it, so neither the button's state nor raw input shows it here. The library says instead when
// it takes a press for a stroke and when that press is over; in between the pointer is followed
// at the display's rate. It tells nothing of presses it leaves to the application (excluded or
// fullscreen windows among them), so there is nothing to leave alone here, and it follows
// whichever button it captures.
class Win32PointerButtonWatch final : public PointerButtonWatch, private QAbstractNativeEventFilter {
public:
    static constexpr int kFrameMs = 16;

    explicit Win32PointerButtonWatch(Callbacks callbacks)
        : m_callbacks(std::move(callbacks)), m_message(RegisterWindowMessageA(QS_HOOK_STROKE_MESSAGE)) {
        m_frame.setInterval(kFrameMs);
        QObject::connect(&m_frame, &QTimer::timeout, [this] { follow(); });
    }
    ~Win32PointerButtonWatch() override { watch(0); }
    Win32PointerButtonWatch(const Win32PointerButtonWatch&) = delete;
    Win32PointerButtonWatch& operator=(const Win32PointerButtonWatch&) = delete;

    bool watch(int button) override {
        const bool on = button != 0;
        if (on != m_listening && QCoreApplication::instance() != nullptr) {
            if (on) {
                QCoreApplication::instance()->installNativeEventFilter(this);
            } else {
                QCoreApplication::instance()->removeNativeEventFilter(this);
                end();
            }
            m_listening = on;
        }
        return true;
    }
    void leaveAlone(const std::vector<std::string>&, bool) override {}

private:
    // Runs inside Qt's message dispatch: the callbacks only move the trail, which opens no event
    // loop of its own, so they are called from here.
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "windows_generic_MSG") {
            return false;
        }
        const auto* msg = static_cast<const MSG*>(message);
        if (msg->message != m_message || m_message == 0) {
            return false;
        }
        if (msg->wParam == QS_HOOK_STROKE_BEGIN) {
            end();
            const ScreenPoint at = fromDevicePixels(
                {static_cast<std::int16_t>(LOWORD(msg->lParam)), static_cast<std::int16_t>(HIWORD(msg->lParam))});
            m_last = at;
            m_open = true;
            m_frame.start();
            if (m_callbacks.pressed) {
                m_callbacks.pressed(at);
            }
            follow();
        } else {
            end();
        }
        return true;
    }

    void follow() {
        POINT p{};
        if (!m_open || GetCursorPos(&p) == FALSE) {
            return;
        }
        const ScreenPoint at = fromDevicePixels(p);
        if (at == m_last) {
            return;
        }
        m_last = at;
        if (m_callbacks.moved) {
            m_callbacks.moved(at);
        }
    }

    void end() {
        m_frame.stop();
        if (!m_open) {
            return;
        }
        m_open = false;
        if (m_callbacks.released) {
            m_callbacks.released();
        }
    }

    Callbacks m_callbacks;
    UINT m_message;
    QTimer m_frame;
    bool m_listening = false;
    bool m_open = false;
    ScreenPoint m_last;
};

// A window over every screen with the cross pointer, showing the screens as they were: the click
// that picks lands on it and reaches no application; the pick is the window under it once it is
// gone. A picture rather than a see-through window, which Wine and Windows without composition
// draw black.
class PickOverlay final : public QRasterWindow {
public:
    // left: true for a click of the left button, false for a cancel. Called once.
    explicit PickOverlay(std::function<void(bool left)> ended) : m_ended(std::move(ended)) {
        setFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool);
        setCursor(Qt::CrossCursor);
        QScreen* primary = QGuiApplication::primaryScreen();
        if (primary != nullptr) {
            const QRect all = primary->virtualGeometry();
            for (QScreen* screen : primary->virtualSiblings()) {
                m_screens.push_back({screen->geometry().topLeft() - all.topLeft(), screen->grabWindow(0)});
            }
            setGeometry(all);
        }
        show();
        requestActivate();
        setKeyboardGrabEnabled(true);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(QRect(QPoint(0, 0), size()), Qt::black);
        for (const auto& [at, picture] : m_screens) {
            painter.drawPixmap(at, picture);
        }
    }
    // Picked at the release, so that neither half of the click reaches the application.
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) {
            end(false);
        }
    }
    void mouseReleaseEvent(QMouseEvent* event) override { end(event->button() == Qt::LeftButton); }
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape) {
            end(false);
        }
    }

private:
    void end(bool left) {
        if (!m_ended) {
            return;
        }
        setKeyboardGrabEnabled(false);
        hide();
        auto ended = std::move(m_ended);
        m_ended = nullptr;
        ended(left);
    }

    std::function<void(bool)> m_ended;
    std::vector<std::pair<QPoint, QPixmap>> m_screens;
};

// Names the application the way the capture recognises it: the file name of the program that owns
// the clicked window ("mspaint.exe"), which covers every window of that program.
class Win32WindowPicker final : public WindowClassPicker {
public:
    ~Win32WindowPicker() override {
        // At once: a pick that ends later must find no overlay to come back through.
        delete m_overlay;
        finish({});
    }

    // A second pick while one runs cancels the first.
    void pickWindowClass(std::function<void(const WindowPick&)> done) override {
        finish({});
        m_done = std::move(done);
        m_overlay = new PickOverlay([this](bool left) {
            WindowPick name;
            if (left) {
                POINT at{};
                GetCursorPos(&at);
                const HWND top = hook::topLevelAt(at);
                name.windowClass = hook::applicationName(top);
                name.nameless = top != nullptr && name.windowClass.empty();
            }
            // Not from inside the overlay's own event handler, which is about to return into it;
            // a pick cancelled meanwhile has another overlay, or none, and never hears of it.
            PickOverlay* overlay = m_overlay;
            QTimer::singleShot(0, overlay, [this, overlay, name] {
                if (m_overlay == overlay) {
                    finish(name);
                }
            });
        });
    }

private:
    void finish(const WindowPick& name) {
        if (m_overlay != nullptr) {
            m_overlay->deleteLater();
            m_overlay = nullptr;
        }
        if (!m_done) {
            return;
        }
        // Taken first: the continuation may start the next pick.
        auto call = std::move(m_done);
        m_done = nullptr;
        call(name);
    }

    std::function<void(const WindowPick&)> m_done;
    QPointer<PickOverlay> m_overlay;
};

} // namespace

std::unique_ptr<PointerButtonWatch> MakePointerButtonWatch(PointerButtonWatch::Callbacks callbacks) {
    return std::make_unique<Win32PointerButtonWatch>(std::move(callbacks));
}

std::unique_ptr<WindowClassPicker> MakeWindowClassPicker() {
    return std::make_unique<Win32WindowPicker>();
}

// The desktop composes every window since Windows 8; layered windows work under Wine too.
bool SeeThroughWindowsShow() {
    return true;
}

} // namespace qs
