// Runs ActionStrings in a GNOME session through the program's GNOME back-end, the way recognised
// strokes do, one a line of stdin, "done" after each:
//   qs_gnome_driver
// It holds the program's bus name, as the program would: the extension obeys no one else. Text
// typed is handed to the extension at once (its virtual keyboard types it in its own time).
#include "core/actions/ActionDispatcher.h"
#include "platform/ApplicationId.h"
#include "platform/fake/FakeShell.h"
#include "platform/gnome/GnomeDesktop.h"
#include "platform/gnome/GnomeKeySender.h"
#include "platform/gnome/ShellExtension.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <string>

#include <unistd.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    qs::gnome::ShellExtension shell;
    if (!shell.bus().registerService(QString::fromLatin1(qs::kApplicationId))) {
        std::fprintf(stderr, "qs_gnome_driver: the program's bus name is taken\n");
        return 1;
    }
    qs::gnome::GnomeDesktop desktop(shell);
    qs::gnome::GnomeKeySender keys(shell);
    qs::fake::Transcript transcript;
    qs::fake::FakeShell services(transcript);
    qs::ActionDispatcher dispatcher(desktop, keys, services,
                                    {[] { std::puts("main window shown"); },
                                     [](const std::string& m) { std::fprintf(stderr, "report: %s\n", m.c_str()); },
                                     {},
                                     {}});
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    std::string pending;
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buf[4096];
        const ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
        if (n <= 0) {
            input.setEnabled(false);
            QTimer::singleShot(200, [] { QCoreApplication::quit(); });
            return;
        }
        pending.append(buf, static_cast<std::size_t>(n));
        for (std::size_t eol = pending.find('\n'); eol != std::string::npos; eol = pending.find('\n')) {
            dispatcher.RunAction(pending.substr(0, eol), nullptr);
            pending.erase(0, eol + 1);
            std::fputs("done\n", stdout);
            std::fflush(stdout);
            std::fflush(stderr);
        }
    });
    return QCoreApplication::exec();
}
