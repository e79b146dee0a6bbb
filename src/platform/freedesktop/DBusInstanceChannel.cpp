// The instance service's transport on the session bus: D-Bus exports the service's scriptable
// slots itself and refuses any other call.
#include "InstanceBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>

namespace qs::app {

bool InstanceService::publish(QString& error) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        error = QStringLiteral("pas de bus de session D-Bus (%1) : les commandes --show, --options, --pause, "
                               "--resume et --quit ne joindront pas ce programme")
                    .arg(bus.lastError().message());
        return false;
    }
    if (!bus.registerObject(QString::fromLatin1(kBusPath), this, QDBusConnection::ExportScriptableSlots)) {
        error =
            QStringLiteral("l'objet %1 ne s'enregistre pas sur le bus de session").arg(QString::fromLatin1(kBusPath));
        return false;
    }
    if (!bus.registerService(QString::fromLatin1(kBusName))) {
        bus.unregisterObject(QString::fromLatin1(kBusPath));
        error = QStringLiteral("le nom %1 est déjà pris sur le bus de session (%2)")
                    .arg(QString::fromLatin1(kBusName), bus.lastError().message());
        return false;
    }
    return true;
}

bool CallRunningInstance(const QString& method, QString& message) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        message =
            QStringLiteral("pas de bus de session D-Bus pour joindre Quillstorm (%1)").arg(bus.lastError().message());
        return false;
    }
    const QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(kBusName), QString::fromLatin1(kBusPath), QString::fromLatin1(kBusName), method);
    const QDBusMessage reply = bus.call(call, QDBus::Block, kCallTimeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage) {
        return true;
    }
    const QDBusError error(reply);
    if (error.type() == QDBusError::ServiceUnknown) {
        message = QStringLiteral("Quillstorm ne tourne pas dans cette session");
        return false;
    }
    message = QStringLiteral("Quillstorm ne répond pas (%1)").arg(error.message());
    return false;
}

} // namespace qs::app
