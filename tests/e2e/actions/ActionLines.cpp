#include "ActionLines.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <string>

#include <unistd.h>

namespace qs::e2e {

int RunActionLines(ActionDispatcher& dispatcher, int settleMs) {
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    std::string pending;
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buf[4096];
        const ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
        if (n <= 0) {
            input.setEnabled(false);
            QTimer::singleShot(settleMs, [] { QCoreApplication::quit(); });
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

} // namespace qs::e2e
