#include "platform/gnome/ShellExtension.h"

#include <QDBusArgument>
#include <QDBusError>

namespace qs::gnome {
namespace {

// A Shell busy drawing answers within a frame or two; one that does not answer in this time is
// hung, and the program goes on without it.
constexpr int kCallTimeoutMs = 1500;
constexpr std::uint32_t kExtensionVersion = 1;

QString text(const char* s) {
    return QString::fromLatin1(s);
}

ScreenRect readRect(const QDBusArgument& in) {
    ScreenRect r;
    in >> r.left >> r.top >> r.width >> r.height;
    return r;
}

} // namespace

ShellExtension::ShellExtension(QDBusConnection bus) : m_bus(std::move(bus)) {}

std::optional<QDBusMessage> ShellExtension::call(const QString& method, const QList<QVariant>& args, std::string* why) {
    if (!m_bus.isConnected()) {
        if (why != nullptr) {
            *why = "pas de bus de session D-Bus";
        }
        return std::nullopt;
    }
    QDBusMessage message =
        QDBusMessage::createMethodCall(text(kShellService), text(kExtensionPath), text(kExtensionInterface), method);
    message.setArguments(args);
    const QDBusMessage reply = m_bus.call(message, QDBus::Block, kCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        if (why != nullptr) {
            *why = reply.errorMessage().toStdString();
        }
        return std::nullopt;
    }
    return reply;
}

bool ShellExtension::present() {
    const auto reply = call(QStringLiteral("Hello"));
    return reply && !reply->arguments().isEmpty() && reply->arguments().constFirst().toUInt() == kExtensionVersion;
}

std::string ShellExtension::unavailable() {
    std::string reason;
    QDBusMessage info = QDBusMessage::createMethodCall(text(kShellService), QStringLiteral("/org/gnome/Shell"),
                                                       QStringLiteral("org.gnome.Shell.Extensions"),
                                                       QStringLiteral("GetExtensionInfo"));
    info.setArguments({text(kExtensionUuid)});
    const QDBusMessage reply = m_bus.isConnected() ? m_bus.call(info, QDBus::Block, kCallTimeoutMs) : QDBusMessage();
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        reason = "GNOME Shell ne répond pas sur le bus de session";
    } else {
        QVariantMap fields;
        reply.arguments().constFirst().value<QDBusArgument>() >> fields;
        // The states of the Shell's extension system: 1 enabled, 3 error, 4 out of date.
        const int state = fields.value(QStringLiteral("state")).toInt();
        const QString error = fields.value(QStringLiteral("error")).toString();
        if (fields.isEmpty()) {
            reason = std::string("son extension ") + kExtensionUuid + " n'est pas installée";
        } else if (state == 3 && !error.isEmpty()) {
            reason = "son extension est en erreur (" + error.toStdString() + ")";
        } else if (state == 4) {
            reason = "son extension n'est pas faite pour cette version de GNOME Shell";
        } else if (state == 1) {
            reason = "son extension est activée mais ne répond pas (elle sera prise en compte à la prochaine "
                     "ouverture de session)";
        } else {
            reason = "son extension est désactivée ; « quillstorm --gnome-extension on » l'active";
        }
    }
    return "Sous GNOME, Quillstorm ne capte les gestes, ne tape les textes et ne commande les fenêtres que par son "
           "extension de GNOME Shell : " +
           reason + ".";
}

std::optional<ScreenPoint> ShellExtension::pointer() {
    const auto reply = call(QStringLiteral("Pointer"));
    if (!reply || reply->arguments().size() != 2) {
        return std::nullopt;
    }
    return ScreenPoint{reply->arguments().at(0).toInt(), reply->arguments().at(1).toInt()};
}

std::optional<ShellExtension::WindowAt> ShellExtension::windowAt(ScreenPoint p) {
    const auto reply = call(QStringLiteral("WindowAt"), {p.x, p.y});
    if (!reply || reply->arguments().size() != 3) {
        return std::nullopt;
    }
    const QList<QVariant> a = reply->arguments();
    return WindowAt{a.at(0).toULongLong(), a.at(1).toString().toStdString(), a.at(2).toUInt()};
}

std::optional<std::vector<ShellWindow>> ShellExtension::windows() {
    const auto reply = call(QStringLiteral("Windows"));
    if (!reply || reply->arguments().size() != 1) {
        return std::nullopt;
    }
    const QDBusArgument in = reply->arguments().constFirst().value<QDBusArgument>();
    std::vector<ShellWindow> list;
    in.beginArray();
    while (!in.atEnd()) {
        ShellWindow w;
        QString appId;
        QString title;
        in.beginStructure();
        qulonglong id = 0;
        uint pid = 0;
        uint state = 0;
        in >> id >> appId >> pid >> state;
        w.id = id;
        w.pid = pid;
        w.showState = static_cast<int>(state);
        w.frame = readRect(in);
        in >> title;
        in.endStructure();
        w.appId = appId.toStdString();
        w.title = title.toStdString();
        list.push_back(std::move(w));
    }
    in.endArray();
    return list;
}

std::optional<std::vector<ShellMonitor>> ShellExtension::monitors() {
    const auto reply = call(QStringLiteral("Monitors"));
    if (!reply || reply->arguments().size() != 1) {
        return std::nullopt;
    }
    const QDBusArgument in = reply->arguments().constFirst().value<QDBusArgument>();
    std::vector<ShellMonitor> list;
    in.beginArray();
    while (!in.atEnd()) {
        ShellMonitor m;
        in.beginStructure();
        m.area = readRect(in);
        m.work = readRect(in);
        in.endStructure();
        list.push_back(m);
    }
    in.endArray();
    return list;
}

bool ShellExtension::setShowState(WindowId w, int state) {
    const auto reply = call(QStringLiteral("SetShowState"),
                            {QVariant::fromValue(qulonglong{w}), QVariant::fromValue(static_cast<uint>(state))});
    return reply && !reply->arguments().isEmpty() && reply->arguments().constFirst().toBool();
}

bool ShellExtension::close(WindowId w) {
    const auto reply = call(QStringLiteral("Close"), {QVariant::fromValue(qulonglong{w})});
    return reply && !reply->arguments().isEmpty() && reply->arguments().constFirst().toBool();
}

Result ShellExtension::showDesktop(bool show) {
    std::string why;
    if (!call(QStringLiteral("ShowDesktop"), {show}, &why)) {
        return Result::Failed("GNOME Shell ne montre pas le bureau : " + why);
    }
    return Result::Ok();
}

Result ShellExtension::moveResize(const std::vector<std::pair<WindowId, ScreenRect>>& frames) {
    // Flat lists: the ids, and four numbers (x, y, width, height) for each.
    QList<qulonglong> ids;
    QList<int> rects;
    for (const auto& [id, r] : frames) {
        ids.append(id);
        rects.append({r.left, r.top, r.width, r.height});
    }
    std::string why;
    if (!call(QStringLiteral("MoveResize"), {QVariant::fromValue(ids), QVariant::fromValue(rects)}, &why)) {
        return Result::Failed("GNOME Shell ne déplace pas les fenêtres : " + why);
    }
    return Result::Ok();
}

void ShellExtension::type(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& steps) {
    if (!m_bus.isConnected() || steps.empty()) {
        return;
    }
    QList<uint> flat;
    for (const auto& [kind, value] : steps) {
        flat.append({kind, value});
    }
    QDBusMessage message = QDBusMessage::createMethodCall(text(kShellService), text(kExtensionPath),
                                                          text(kExtensionInterface), QStringLiteral("Type"));
    message.setArguments({QVariant::fromValue(flat)});
    // The bus keeps the order of one connection's calls, and the extension types them in turn.
    m_bus.send(message);
}

bool ShellExtension::setCapture(bool on, int button, std::string* why) {
    return call(QStringLiteral("SetCapture"), {on, QVariant::fromValue(static_cast<uint>(button))}, why).has_value();
}

} // namespace qs::gnome
