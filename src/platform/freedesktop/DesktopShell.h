#pragma once

#include "platform/Shell.h"
#include "platform/freedesktop/RunDialog.h"
#include "platform/freedesktop/ShutdownDialog.h"

#include <QDBusConnection>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

namespace qs::freedesktop {

class PowerControl;

// The shell services of the built-in commands: opening, the program's own shut-down and Run
// dialogs, and locking the session through the login manager, else the session's screen saver.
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
    DesktopShell(QDBusConnection login1Bus, QDBusConnection sessionBus, Launchers launchers = {});
    ~DesktopShell() override;

    Result open(const std::string& target) override;
    Result shutdownDialog() override;
    Result runDialog() override;
    void lockSession(std::function<void(const Result&)> done) override;

    // The dialogs once shown (null before); for the program's own-window list and for tests.
    ShutdownDialog* shutdownDialogWidget() const { return m_shutdown; }
    RunDialog* runDialogWidget() const { return m_run; }

private:
    QString openTarget(const QString& target);
    void lockThroughScreenSaver(const QString& loginProblem, const std::function<void(const Result&)>& done);

    Launchers m_launchers;
    QDBusConnection m_sessionBus;
    PowerControl* m_power = nullptr;
    QPointer<ShutdownDialog> m_shutdown;
    QPointer<RunDialog> m_run;
};

} // namespace qs::freedesktop
