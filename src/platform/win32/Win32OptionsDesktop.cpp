#include "platform/OptionsDesktop.h"

#include "hook/win32/WindowIdentity.h"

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

// The trail does not follow the button on Windows yet: the options window says so when the
// trail is switched on.
class NoPointerButtonWatch final : public PointerButtonWatch {
public:
    bool watch(int) override { return false; }
    void leaveAlone(const std::vector<std::string>&, bool) override {}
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
    void pickWindowClass(std::function<void(const std::string&)> done) override {
        finish({});
        m_done = std::move(done);
        m_overlay = new PickOverlay([this](bool left) {
            std::string name;
            if (left) {
                POINT at{};
                GetCursorPos(&at);
                name = hook::applicationName(hook::topLevelAt(at));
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
    void finish(const std::string& name) {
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

    std::function<void(const std::string&)> m_done;
    QPointer<PickOverlay> m_overlay;
};

} // namespace

// NOLINTNEXTLINE(performance-unnecessary-value-param): the seam's signature, for back-ends that keep it
std::unique_ptr<PointerButtonWatch> MakePointerButtonWatch(PointerButtonWatch::Callbacks) {
    return std::make_unique<NoPointerButtonWatch>();
}

std::unique_ptr<WindowClassPicker> MakeWindowClassPicker() {
    return std::make_unique<Win32WindowPicker>();
}

// The desktop composes every window since Windows 8; layered windows work under Wine too.
bool SeeThroughWindowsShow() {
    return true;
}

} // namespace qs
