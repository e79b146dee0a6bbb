#pragma once

#include "platform/SessionEnd.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>

#include <functional>

namespace qs::freedesktop {

// Shutting down, restarting, ending and locking the session through systemd-logind on the given
// bus (the system bus in the program, a private one in tests). Calls are asynchronous so the
// interface never waits for an authorisation prompt; the answer comes to the caller's function.
class PowerControl : public QObject, public SessionEnd {
public:
    explicit PowerControl(QDBusConnection bus, QObject* parent = nullptr);

    void request(Choice choice, std::function<void(const Result&)> done) override;
    // Asks logind to lock the caller's session: it tells the session's screen locker. done gets
    // an empty text once logind took the request, else why nothing can lock.
    void lockSession(const std::function<void(const QString& problem)>& done);

private:
    using Failure = std::function<void(const QString& message)>;
    void call(const QDBusMessage& message, const QString& what, std::function<void(const QDBusMessage&)> then,
              const Failure& failure);
    void logOut(const std::function<void(const Result&)>& done);

    QDBusConnection m_bus;
};

} // namespace qs::freedesktop
