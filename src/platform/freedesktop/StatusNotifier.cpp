#include "platform/freedesktop/StatusNotifier.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QStringList>

namespace qs::freedesktop {

bool StatusNotifierHostPresent() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QString watcher = QStringLiteral("org.kde.StatusNotifierWatcher");
    if (!bus.isConnected() || bus.interface() == nullptr || !bus.interface()->isServiceRegistered(watcher)) {
        return false;
    }
    QDBusInterface props(watcher, QStringLiteral("/StatusNotifierWatcher"), watcher, bus);
    return props.property("IsStatusNotifierHostRegistered").toBool();
}

bool OwnStatusNotifierItemRegistered() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QString watcher = QStringLiteral("org.kde.StatusNotifierWatcher");
    if (!bus.isConnected() || bus.interface() == nullptr || !bus.interface()->isServiceRegistered(watcher)) {
        return false;
    }
    QDBusInterface props(watcher, QStringLiteral("/StatusNotifierWatcher"), watcher, bus);
    // Items are listed as "service/path" or as the service alone; Qt registers from a connection
    // of its own, so the service is recognised by the process that owns it.
    const auto self = static_cast<uint>(QCoreApplication::applicationPid());
    const QStringList items = props.property("RegisteredStatusNotifierItems").toStringList();
    for (const QString& item : items) {
        const QDBusReply<uint> pid = bus.interface()->servicePid(item.section(QLatin1Char('/'), 0, 0));
        if (pid.isValid() && pid.value() == self) {
            return true;
        }
    }
    return false;
}

} // namespace qs::freedesktop
