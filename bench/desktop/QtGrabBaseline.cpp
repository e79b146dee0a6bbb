// The start-up baseline of a Qt Widgets program: the application object (whose X connection is
// the only one) and the capture library's passive grab taken through that connection, nothing
// else; then the event loop. With --paint-once it also shows one window of the main window's
// size with a line of text, and hides it once it has been painted: the floor of a program that
// must paint its start-up fade.
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <optional>

#include <xcb/xcb.h>

namespace {

class PaintedOnce final : public QLabel {
public:
    PaintedOnce() : QLabel(QStringLiteral("QUILL-STORM")) {
        setAlignment(Qt::AlignCenter);
        resize(333, 300);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QLabel::paintEvent(event);
        QTimer::singleShot(0, this, &QWidget::hide);
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 != nullptr ? x11->connection() : nullptr;
    if (c == nullptr) {
        std::fprintf(stderr, "no X connection\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    constexpr unsigned kAllModifiers = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_LOCK | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 |
                                       XCB_MOD_MASK_2 | XCB_MOD_MASK_3 | XCB_MOD_MASK_4 | XCB_MOD_MASK_5;
    for (unsigned modifiers = 0; modifiers <= kAllModifiers; ++modifiers) {
        if ((modifiers & XCB_MOD_MASK_CONTROL) == 0) {
            xcb_grab_button(
                c, 0, root, XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION,
                XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, 3, static_cast<std::uint16_t>(modifiers));
        }
    }
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    std::optional<PaintedOnce> window;
    if (argc > 1 && std::strcmp(argv[1], "--paint-once") == 0) {
        window.emplace().show();
    }
    return QApplication::exec();
}
