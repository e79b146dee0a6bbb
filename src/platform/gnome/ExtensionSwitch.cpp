// The extension switched through GNOME Shell's own extension service on the session bus, which
// also keeps the choice in the user's settings.
#include "platform/ShellExtensionSwitch.h"

#include "platform/gnome/ShellExtension.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>

namespace qs {
namespace {

class GnomeExtensionSwitch final : public ShellExtensionSwitch {
public:
    Result set(bool on, std::string& done) override {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected()) {
            return Result::Failed("pas de bus de session D-Bus : GNOME Shell ne peut pas être joint");
        }
        QDBusMessage call = QDBusMessage::createMethodCall(
            QString::fromLatin1(gnome::kShellService), QStringLiteral("/org/gnome/Shell"),
            QStringLiteral("org.gnome.Shell.Extensions"),
            on ? QStringLiteral("EnableExtension") : QStringLiteral("DisableExtension"));
        call.setArguments({QString::fromLatin1(gnome::kExtensionUuid)});
        const QDBusMessage reply = bus.call(call, QDBus::Block, 5000);
        if (reply.type() != QDBusMessage::ReplyMessage) {
            if (QDBusError(reply).type() == QDBusError::ServiceUnknown) {
                return Result::Failed("GNOME Shell ne tourne pas dans cette session");
            }
            return Result::Failed("GNOME Shell ne répond pas (" + reply.errorMessage().toStdString() + ")");
        }
        if (reply.arguments().isEmpty() || !reply.arguments().constFirst().toBool()) {
            if (!on) {
                done = "L'extension GNOME Shell de Quillstorm n'était pas active.";
                return Result::Ok();
            }
            return Result::Failed(std::string("GNOME Shell ne connaît pas l'extension ") + gnome::kExtensionUuid +
                                  " : elle n'est pas installée, ou l'a été après l'ouverture de session (fermez la "
                                  "session, rouvrez-la et recommencez)");
        }
        done = on ? "Extension GNOME Shell de Quillstorm activée." : "Extension GNOME Shell de Quillstorm désactivée.";
        return Result::Ok();
    }
};

} // namespace

std::unique_ptr<ShellExtensionSwitch> MakeShellExtensionSwitch() {
    return std::make_unique<GnomeExtensionSwitch>();
}

} // namespace qs
