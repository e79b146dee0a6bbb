// Runs ActionStrings in a GNOME session through the program's GNOME back-end, the way recognised
// strokes do, one a line of stdin, "done" after each:
//   qs_gnome_driver
// It holds the program's bus name, as the program would: the extension obeys no one else. Text
// typed is handed to the extension at once (its virtual keyboard types it in its own time).
#include "ActionLines.h"

#include "core/actions/ActionDispatcher.h"
#include "platform/ApplicationId.h"
#include "platform/fake/FakeShell.h"
#include "platform/gnome/GnomeDesktop.h"
#include "platform/gnome/GnomeKeySender.h"
#include "platform/gnome/ShellExtension.h"

#include <QCoreApplication>
#include <QDBusConnection>

#include <cstdio>
#include <string>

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
    return qs::e2e::RunActionLines(dispatcher, 200);
}
