// The running program on the session bus: it exports the commands as the scriptable slots of one
// object under its application id, and D-Bus refuses any other call.
#include "platform/InstanceChannel.h"

#include "platform/ApplicationId.h"
#include "platform/freedesktop/InstanceObject.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QCoreApplication>
#include <QPointer>

#include <memory>

namespace qs::freedesktop {
namespace {

const QString kBusPath = QStringLiteral("/org/quillstorm/Quillstorm");

class DBusInstanceChannel final : public InstanceChannel {
public:
    DBusInstanceChannel() = default;
    DBusInstanceChannel(const DBusInstanceChannel&) = delete;
    DBusInstanceChannel& operator=(const DBusInstanceChannel&) = delete;
    ~DBusInstanceChannel() override { delete m_object.data(); }

    Result publish(std::function<void(InstanceCommand, const std::string&)> handler) override {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected()) {
            return Result::Failed(
                QStringLiteral("pas de bus de session D-Bus (%1) : les commandes --show, --options, --pause, "
                               "--resume, --quit, --import et --export ne joindront pas ce programme")
                    .arg(bus.lastError().message())
                    .toStdString());
        }
        // A child of the application: it goes with the event loop that serves it, whichever ends first.
        m_object = new InstanceObject(std::move(handler), QCoreApplication::instance());
        if (!bus.registerObject(kBusPath, m_object.data(), QDBusConnection::ExportScriptableSlots)) {
            delete m_object.data();
            return Result::Failed(
                QStringLiteral("l'objet %1 ne s'enregistre pas sur le bus de session").arg(kBusPath).toStdString());
        }
        if (!bus.registerService(QString::fromLatin1(kApplicationId))) {
            bus.unregisterObject(kBusPath);
            delete m_object.data();
            return Result::Failed(QStringLiteral("le nom %1 est déjà pris sur le bus de session (%2)")
                                      .arg(QString::fromLatin1(kApplicationId), bus.lastError().message())
                                      .toStdString());
        }
        return Result::Ok();
    }

    void withdraw() override {
        if (m_object != nullptr) {
            m_object->withdraw();
        }
    }

    Result call(InstanceCommand command, const std::string& file) override {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected()) {
            return Result::Failed(QStringLiteral("pas de bus de session D-Bus pour joindre Quillstorm (%1)")
                                      .arg(bus.lastError().message())
                                      .toStdString());
        }
        const QString name = QString::fromLatin1(kApplicationId);
        QDBusMessage call =
            QDBusMessage::createMethodCall(name, kBusPath, name, QString::fromLatin1(InstanceCommandName(command)));
        if (InstanceCommandTakesFile(command)) {
            call << QString::fromStdString(file);
        }
        const QDBusMessage reply = bus.call(call, QDBus::Block, kInstanceCallTimeoutMs);
        if (reply.type() == QDBusMessage::ReplyMessage) {
            return Result::Ok();
        }
        const QDBusError error(reply);
        if (error.name() == QLatin1String(kEndingError)) {
            return Result::Failed(kEndingMessage);
        }
        if (error.type() == QDBusError::ServiceUnknown) {
            return Result::Failed("Quillstorm ne tourne pas dans cette session");
        }
        return Result::Failed(QStringLiteral("Quillstorm ne répond pas (%1)").arg(error.message()).toStdString());
    }

private:
    QPointer<InstanceObject> m_object;
};

} // namespace
} // namespace qs::freedesktop

namespace qs {

std::unique_ptr<InstanceChannel> MakeInstanceChannel() {
    return std::make_unique<freedesktop::DBusInstanceChannel>();
}

} // namespace qs
