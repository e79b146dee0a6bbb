#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>

#include <functional>

namespace qs::freedesktop {

// Shutting down, restarting and ending the session through systemd-logind on the given bus
// (the system bus in the program, a private one in tests). Calls are asynchronous so the
// interface never waits for an authorisation prompt; the answer comes as a signal.
class PowerControl : public QObject {
    Q_OBJECT
public:
    explicit PowerControl(QDBusConnection bus, QObject* parent = nullptr);

    void powerOff();
    void reboot();
    void logOut();

signals:
    void accepted();
    void failed(const QString& message);

private:
    void call(const QDBusMessage& message, const QString& what, std::function<void(const QDBusMessage&)> then);

    QDBusConnection m_bus;
};

} // namespace qs::freedesktop
