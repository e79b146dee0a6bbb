// Runs ActionStrings on the real desktop, the way recognised strokes do:
//   qs_action_driver [--main-window ID] [--keep-open] ACTION
//   qs_action_driver [--main-window ID] -     (one ActionString per line of stdin, "done" after each)
// Prints the diagnostic log to stdout and anything the user would be told as "report: ...".
// --keep-open stays while a dialog of the action is on screen. The stdin form keeps one
// dispatcher, so state that lasts between strokes (the shown desktop) behaves as in the program.
#include "ActionLines.h"

#include "core/actions/ActionDispatcher.h"
#include "platform/freedesktop/DesktopShell.h"
#include "platform/x11/X11Desktop.h"
#include "platform/x11/X11KeySender.h"
#include "ui/dialogs/ShellDialogWindows.h"

#include <QApplication>
#include <QDBusConnection>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    qs::WindowId mainWindow = 0;
    bool keepOpen = false;
    std::string action;
    bool haveAction = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--main-window" && i + 1 < argc) {
            mainWindow = std::strtoull(argv[++i], nullptr, 0);
        } else if (arg == "--keep-open") {
            keepOpen = true;
        } else {
            action = arg;
            haveAction = true;
        }
    }
    if (!haveAction) {
        std::fprintf(stderr, "usage: qs_action_driver [--main-window ID] [--keep-open] ACTION\n");
        return 2;
    }
    qs::x11::X11Desktop desktop;
    qs::x11::X11KeySender keys;
    if (!keys.connected()) {
        std::fprintf(stderr, "qs_action_driver: no X server with XTest\n");
        return 1;
    }
    // Never the real login service or session bus: a private bus when the test gives one, else
    // none at all.
    const auto privateBus = [](const char* variable, const QString& name) {
        const QByteArray address = qgetenv(variable);
        return address.isEmpty() ? QDBusConnection(QStringLiteral("none"))
                                 : QDBusConnection::connectToBus(QString::fromUtf8(address), name);
    };
    qs::ui::ShellDialogWindows dialogs;
    qs::freedesktop::DesktopShell shell(privateBus("QS_LOGIN1_BUS", QStringLiteral("login1")),
                                        privateBus("QS_SESSION_BUS", QStringLiteral("session")), dialogs);
    // The stdin form answers each line with "done" alone; one ActionString prints its log too.
    std::function<void(const std::vector<std::string>&)> log;
    if (action != "-") {
        log = [](const std::vector<std::string>& lines) {
            for (const std::string& line : lines) {
                std::puts(line.c_str());
            }
        };
    }
    qs::ActionDispatcher dispatcher(desktop, keys, shell,
                                    {[] { std::puts("main window shown"); },
                                     [](const std::string& m) { std::fprintf(stderr, "report: %s\n", m.c_str()); },
                                     {},
                                     log});
    dispatcher.setMainWindow(mainWindow);
    if (action == "-") {
        return qs::e2e::RunActionLines(dispatcher, 400);
    }
    dispatcher.RunAction(action, nullptr);
    std::fflush(stdout);
    std::fflush(stderr);

    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        const bool dialogShown = (dialogs.runDialog() != nullptr && dialogs.runDialog()->isVisible()) ||
                                 (dialogs.shutdownDialog() != nullptr && dialogs.shutdownDialog()->isVisible());
        if (!keepOpen || !dialogShown) {
            QApplication::quit();
        }
    });
    // Long enough for the borrowed keycodes to be given back before the program ends.
    QTimer::singleShot(400, [&] { poll.start(100); });
    QTimer::singleShot(60000, [] { QApplication::quit(); });
    return QApplication::exec();
}
