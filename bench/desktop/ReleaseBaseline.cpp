// The release baseline: takes the capture library's grab and starts the stamp program with
// QProcess::startDetached the moment it reads a release of the right button.
#include <QCoreApplication>
#include <QProcess>
#include <QString>

#include <cstdio>

#include "ButtonGrab.h" // after Qt: Xlib's macros clash with Qt's names

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <stamp program>\n", argv[0]);
        return 2;
    }
    const QString stamp = QString::fromLocal8Bit(argv[1]);
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    qs::bench::GrabRightButton(d);
    for (;;) {
        XEvent ev;
        XNextEvent(d, &ev);
        if (ev.type == ButtonRelease && ev.xbutton.button == Button3) {
            QProcess::startDetached(stamp, {});
        }
    }
}
