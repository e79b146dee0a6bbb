// A Wayland window standing for "the application under the pointer": it prints every button
// press and release it receives, and motion with a button held:
//   qs_sway_witness APP_ID        press <button> <x> <y> | release <button> | drag <x> <y> | enter | shown
// (buttons as X numbers: 1 left, 2 middle, 3 right; places in the window).
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <cstdio>

namespace {

int xButton(Qt::MouseButton b) {
    switch (b) {
    case Qt::LeftButton:
        return 1;
    case Qt::MiddleButton:
        return 2;
    case Qt::RightButton:
        return 3;
    case Qt::BackButton:
        return 8;
    case Qt::ForwardButton:
        return 9;
    default:
        return 0;
    }
}

class Witness : public QWidget {
protected:
    void mousePressEvent(QMouseEvent* e) override {
        std::printf("press %d %d %d\n", xButton(e->button()), e->position().toPoint().x(), e->position().toPoint().y());
    }
    void mouseReleaseEvent(QMouseEvent* e) override { std::printf("release %d\n", xButton(e->button())); }
    void mouseMoveEvent(QMouseEvent* e) override {
        std::printf("drag %d %d\n", e->position().toPoint().x(), e->position().toPoint().y());
    }
    void showEvent(QShowEvent*) override { std::printf("shown\n"); }
    void enterEvent(QEnterEvent*) override { std::printf("enter\n"); }
};

} // namespace

int main(int argc, char** argv) {
    setvbuf(stdout, nullptr, _IOLBF, 0);
    QApplication app(argc, argv);
    // The app_id sway shows, which the excluded applications name.
    QGuiApplication::setDesktopFileName(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("qs-witness"));
    Witness w;
    w.setWindowTitle(QStringLiteral("qs-sway-witness"));
    w.resize(600, 400);
    w.show();
    return QApplication::exec();
}
