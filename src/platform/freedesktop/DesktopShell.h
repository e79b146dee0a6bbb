#pragma once

#include "platform/Shell.h"
#include "platform/ShellDialogs.h"

#include <QDBusConnection>
#include <QString>
#include <QUrl>

#include <functional>

namespace qs::freedesktop {

class PowerControl;

// The shell services of the built-in commands: opening, the program's own shut-down and Run
// dialogs (windows of the program, acting through logind and the opener here), and locking the
// session through the login manager, else the session's screen saver.
class DesktopShell : public Shell {
public:
    // How programs start and other things open; tests replace them. The defaults start an
    // executable with no arguments, never through a command shell, and hand anything else to
    // the desktop's default handler.
    struct Launchers {
        std::function<bool(const QString& program)> startProgram;
        std::function<bool(const QUrl& url)> openUrl;
    };

    // login1Bus: the system bus in the program, a private bus in tests; sessionBus likewise the
    // user's session bus (where a screen saver may offer to lock).
    DesktopShell(QDBusConnection login1Bus, QDBusConnection sessionBus, ShellDialogs& dialogs,
                 Launchers launchers = {});
    ~DesktopShell() override;

    Result open(const std::string& target) override;
    Result shutdownDialog() override;
    Result runDialog() override;
    void lockSession(std::function<void(const Result&)> done) override;

private:
    QString openTarget(const QString& target);
    void lockThroughScreenSaver(const QString& loginProblem, const std::function<void(const Result&)>& done);

    Launchers m_launchers;
    QDBusConnection m_sessionBus;
    ShellDialogs& m_dialogs;
    PowerControl* m_power = nullptr;
};

} // namespace qs::freedesktop
