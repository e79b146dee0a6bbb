#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>

#include <functional>

namespace qs::freedesktop {

// Shutting down, restarting, ending and locking the session through systemd-logind on the given
// bus (the system bus in the program, a private one in tests). Calls are asynchronous so the
// interface never waits for an authorisation prompt; the answer comes as a signal (for the
// shut-down dialog) or to the caller's function (locking).
class PowerControl : public QObject {
    Q_OBJECT
public:
    explicit PowerControl(QDBusConnection bus, QObject* parent = nullptr);

    void powerOff();
    void reboot();
    void logOut();
    // Asks logind to lock the caller's session: it tells the session's screen locker. done gets
    // an empty text once logind took the request, else why nothing can lock.
    void lockSession(const std::function<void(const QString& problem)>& done);

signals:
    void accepted();
    void failed(const QString& message);

private:
    using Failure = std::function<void(const QString& message)>;
    void call(const QDBusMessage& message, const QString& what, std::function<void(const QDBusMessage&)> then,
              Failure failure = {});

    QDBusConnection m_bus;
};

} // namespace qs::freedesktop
