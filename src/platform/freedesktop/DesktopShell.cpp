#include "platform/freedesktop/DesktopShell.h"

#include "platform/freedesktop/OpenTarget.h"
#include "platform/freedesktop/PowerControl.h"
#include "platform/freedesktop/StartDetached.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFile>

namespace qs::freedesktop {

DesktopShell::DesktopShell(QDBusConnection login1Bus, QDBusConnection sessionBus, ShellDialogs& dialogs,
                           Launchers launchers)
    : m_launchers(std::move(launchers)), m_sessionBus(std::move(sessionBus)), m_dialogs(dialogs),
      m_power(new PowerControl(std::move(login1Bus))) {
    if (!m_launchers.startProgram) {
        m_launchers.startProgram = [](const QString& program) {
            return StartDetached(QFile::encodeName(program).toStdString());
        };
    }
    if (!m_launchers.openUrl) {
        m_launchers.openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    }
}

DesktopShell::~DesktopShell() {
    delete m_power;
}

QString DesktopShell::openTarget(const QString& target) {
    const OpenTarget t = ResolveOpenTarget(target);
    switch (t.kind) {
    case OpenTarget::Kind::Program:
        return m_launchers.startProgram(t.program) ? QString()
                                                   : QStringLiteral("Impossible de lancer « %1 ».").arg(t.program);
    case OpenTarget::Kind::Url:
        return m_launchers.openUrl(t.url) ? QString()
                                          : QStringLiteral("Aucun programme ne sait ouvrir « %1 ».").arg(target);
    case OpenTarget::Kind::Nothing:
        break;
    }
    return t.error;
}

Result DesktopShell::open(const std::string& target) {
    const QString problem = openTarget(QString::fromStdString(target));
    return problem.isEmpty() ? Result::Ok() : Result::Failed(problem.toStdString());
}

Result DesktopShell::shutdownDialog() {
    m_dialogs.showShutdown(*m_power);
    return Result::Ok();
}

void DesktopShell::lockSession(std::function<void(const Result&)> done) {
    m_power->lockSession([this, done = std::move(done)](const QString& problem) {
        if (problem.isEmpty()) {
            done(Result::Ok());
        } else {
            lockThroughScreenSaver(problem, done);
        }
    });
}

// Where logind cannot lock (no logind, no session of ours), a screen saver of the session may.
void DesktopShell::lockThroughScreenSaver(const QString& loginProblem, const std::function<void(const Result&)>& done) {
    if (!m_sessionBus.isConnected()) {
        done(Result::Failed(loginProblem.toStdString()));
        return;
    }
    const QString service = QStringLiteral("org.freedesktop.ScreenSaver");
    const auto m = QDBusMessage::createMethodCall(service, QStringLiteral("/org/freedesktop/ScreenSaver"), service,
                                                  QStringLiteral("Lock"));
    auto* watcher = new QDBusPendingCallWatcher(m_sessionBus.asyncCall(m), m_power);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, m_power,
                     [loginProblem, done](QDBusPendingCallWatcher* w) {
                         w->deleteLater();
                         const QDBusMessage reply = w->reply();
                         if (reply.type() != QDBusMessage::ErrorMessage) {
                             done(Result::Ok());
                         } else if (reply.errorName() == QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown")) {
                             done(Result::Failed(loginProblem.toStdString())); // no screen saver either
                         } else {
                             done(Result::Failed(QStringLiteral("Verrouillage refusé par l'économiseur d'écran : %1")
                                                     .arg(reply.errorMessage())
                                                     .toStdString()));
                         }
                     });
}

Result DesktopShell::runDialog() {
    m_dialogs.showRun(
        [this](const std::string& target) { return openTarget(QString::fromStdString(target)).toStdString(); });
    return Result::Ok();
}

} // namespace qs::freedesktop
