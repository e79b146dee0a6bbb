#include "platform/freedesktop/PowerControl.h"

#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include <unistd.h>

namespace qs::freedesktop {
namespace {

const QString kService = QStringLiteral("org.freedesktop.login1");
const QString kManagerPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");
const QString kSession = QStringLiteral("org.freedesktop.login1.Session");

} // namespace

PowerControl::PowerControl(QDBusConnection bus, QObject* parent) : QObject(parent), m_bus(std::move(bus)) {}

void PowerControl::call(const QDBusMessage& message, const QString& what, std::function<void(const QDBusMessage&)> then,
                        const Failure& failure) {
    if (!m_bus.isConnected()) {
        failure(QStringLiteral("%1 impossible : systemd-logind est injoignable.").arg(what));
        return;
    }
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [what, then = std::move(then), failure](QDBusPendingCallWatcher* w) {
                w->deleteLater();
                const QDBusMessage reply = w->reply();
                if (reply.type() == QDBusMessage::ErrorMessage) {
                    failure(QStringLiteral("%1 refusé : %2").arg(what, reply.errorMessage()));
                    return;
                }
                then(reply);
            });
}

void PowerControl::request(Choice choice, std::function<void(const Result&)> done) {
    if (choice == Choice::LogOut) {
        logOut(done);
        return;
    }
    const bool off = choice == Choice::PowerOff;
    auto m = QDBusMessage::createMethodCall(kService, kManagerPath, kManager,
                                            off ? QStringLiteral("PowerOff") : QStringLiteral("Reboot"));
    // interactive = true: the system may ask the user to authorise it.
    m << true;
    call(
        m, off ? QStringLiteral("Arrêt") : QStringLiteral("Redémarrage"),
        [done](const QDBusMessage&) { done(Result::Ok()); },
        [done](const QString& problem) { done(Result::Failed(problem.toStdString())); });
}

void PowerControl::logOut(const std::function<void(const Result&)>& done) {
    const Failure failure = [done](const QString& problem) { done(Result::Failed(problem.toStdString())); };
    auto m = QDBusMessage::createMethodCall(kService, kManagerPath, kManager, QStringLiteral("GetSessionByPID"));
    m << static_cast<uint>(getpid());
    call(
        m, QStringLiteral("Fermeture de session"),
        [this, done, failure](const QDBusMessage& reply) {
            const QDBusObjectPath session = reply.arguments().isEmpty()
                                                ? QDBusObjectPath()
                                                : qvariant_cast<QDBusObjectPath>(reply.arguments().first());
            if (session.path().isEmpty()) {
                failure(QStringLiteral("Fermeture de session impossible : session introuvable."));
                return;
            }
            auto terminate =
                QDBusMessage::createMethodCall(kService, session.path(), kSession, QStringLiteral("Terminate"));
            call(
                terminate, QStringLiteral("Fermeture de session"), [done](const QDBusMessage&) { done(Result::Ok()); },
                failure);
        },
        failure);
}

void PowerControl::lockSession(const std::function<void(const QString& problem)>& done) {
    // The session logind put this program in; an empty id means the caller's own session.
    auto m = QDBusMessage::createMethodCall(kService, kManagerPath, kManager, QStringLiteral("LockSession"));
    m << qEnvironmentVariable("XDG_SESSION_ID");
    call(
        m, QStringLiteral("Verrouillage"), [done](const QDBusMessage&) { done(QString()); },
        [done](const QString& problem) { done(problem); });
}

} // namespace qs::freedesktop
