#include "platform/kwin/KwinBus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryFile>
#include <QTimer>

namespace qs::kwin {

namespace {

constexpr const char* kPath = "/org/quillstorm/Capture";
constexpr const char* kKwin = "org.kde.KWin";
constexpr const char* kEffectPath = "/org/quillstorm/Gestures";
constexpr const char* kEffectInterface = "org.quillstorm.Gestures";
constexpr const char* kEffectId = "quillstorm_gestures";
constexpr int kScriptWaitMs = 1000;

QDBusMessage kwinCall(const QString& path, const QString& interface, const QString& method,
                      const QList<QVariant>& arguments) {
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kKwin), path, interface, method);
    call.setArguments(arguments);
    call.setAutoStartService(false);
    return call;
}

} // namespace

KwinBus::KwinBus(QObject* parent) : QObject(parent) {}

KwinBus::~KwinBus() {
    withdraw();
}

bool KwinBus::publish(QString& error) {
    if (m_published) {
        return true;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        error = QStringLiteral("pas de bus de session D-Bus : KWin ne peut joindre Quillstorm.");
        return false;
    }
    if (!bus.registerObject(QString::fromLatin1(kPath), this, QDBusConnection::ExportScriptableSlots)) {
        error = QStringLiteral("l'objet %1 ne s'enregistre pas sur le bus de session.").arg(QString::fromLatin1(kPath));
        return false;
    }
    // Not queued behind another owner: a second capture is simply refused.
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> name =
        bus.interface()->registerService(QString::fromLatin1(kName), QDBusConnectionInterface::DontQueueService,
                                         QDBusConnectionInterface::DontAllowReplacement);
    if (!name.isValid() || name.value() != QDBusConnectionInterface::ServiceRegistered) {
        bus.unregisterObject(QString::fromLatin1(kPath));
        error = QStringLiteral("Une autre capture des gestes tourne déjà dans cette session KWin.");
        return false;
    }
    m_published = true;
    return true;
}

void KwinBus::withdraw() {
    if (!m_published) {
        return;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterService(QString::fromLatin1(kName));
    bus.unregisterObject(QString::fromLatin1(kPath));
    m_published = false;
}

bool KwinBus::fromKwin() {
    const QString caller = message().service();
    if (caller.isEmpty()) {
        return false;
    }
    if (caller != m_kwinOwner) {
        // KWin's connection is the owner of its name; asked again only when a call does not come
        // from the one known (KWin restarted).
        m_kwinOwner = connection().interface()->serviceOwner(QString::fromLatin1(kKwin)).value();
    }
    if (caller == m_kwinOwner) {
        return true;
    }
    sendErrorReply(QDBusError::AccessDenied, QStringLiteral("only KWin may call the capture"));
    return false;
}

void KwinBus::Stroke(const QList<int>& xy) {
    if (!fromKwin() || !onStroke) {
        return;
    }
    const auto deliver = [this, xy] {
        if (onStroke) {
            onStroke(xy);
        }
    };
    // A window script's answer awaited meanwhile finishes first: an action never starts inside
    // another.
    if (m_waiting > 0) {
        QTimer::singleShot(10, this, deliver);
    } else {
        deliver();
    }
}

void KwinBus::HandOn(int button, bool held) {
    if (fromKwin() && onHandOn) {
        onHandOn(button, held);
    }
}

void KwinBus::ScriptReply(const QString& token, const QString& text) {
    if (fromKwin()) {
        m_replies.insert(token, text);
    }
}

std::optional<QString> KwinBus::runScript(const QString& body) {
    QString error;
    if (!publish(error)) {
        return std::nullopt;
    }
    const QString token = QStringLiteral("qs%1_%2").arg(QCoreApplication::applicationPid()).arg(++m_nextToken);
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/quillstorm-kwin-XXXXXX.js"));
    if (!file.open()) {
        return std::nullopt;
    }
    const QString script =
        QStringLiteral("function reply(text) { callDBus(\"%1\", \"%2\", \"org.quillstorm.Capture\", \"ScriptReply\", "
                       "\"%3\", String(text)); }\n(function () {\n%4\n})();\n")
            .arg(QString::fromLatin1(kName), QString::fromLatin1(kPath), token, body);
    file.write(script.toUtf8());
    file.flush();
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QDBusMessage loaded =
        bus.call(kwinCall(QStringLiteral("/Scripting"), QStringLiteral("org.kde.kwin.Scripting"),
                          QStringLiteral("loadScript"), {file.fileName(), token}));
    if (loaded.type() != QDBusMessage::ReplyMessage || loaded.arguments().isEmpty()) {
        return std::nullopt;
    }
    const int id = loaded.arguments().constFirst().toInt();
    ++m_waiting;
    // KWin 5 puts a loaded script at /<id>.
    bus.call(kwinCall(QStringLiteral("/%1").arg(id), QStringLiteral("org.kde.kwin.Script"), QStringLiteral("run"), {}));
    QElapsedTimer waited;
    waited.start();
    // Each turn sleeps until an event comes (the reply, or the deadline's timer): a turn with a
    // time limit returns as soon as nothing is pending, and would spin beside KWin, which has the
    // script to run meanwhile.
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.start(kScriptWaitMs);
    QEventLoop loop;
    while (!m_replies.contains(token) && waited.elapsed() < kScriptWaitMs) {
        loop.processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    }
    --m_waiting;
    bus.call(kwinCall(QStringLiteral("/Scripting"), QStringLiteral("org.kde.kwin.Scripting"),
                      QStringLiteral("unloadScript"), {token}));
    if (!m_replies.contains(token)) {
        return std::nullopt;
    }
    return m_replies.take(token);
}

bool KwinBus::invokeShortcut(const QString& name) {
    const QDBusMessage reply = QDBusConnection::sessionBus().call(
        QDBusMessage::createMethodCall(QStringLiteral("org.kde.kglobalaccel"), QStringLiteral("/component/kwin"),
                                       QStringLiteral("org.kde.kglobalaccel.Component"),
                                       QStringLiteral("invokeShortcut"))
        << name);
    return reply.type() == QDBusMessage::ReplyMessage;
}

bool KwinBus::callEffect(const QString& method, const QList<QVariant>& arguments, QString* error) {
    const QDBusMessage reply = QDBusConnection::sessionBus().call(
        kwinCall(QString::fromLatin1(kEffectPath), QString::fromLatin1(kEffectInterface), method, arguments));
    if (reply.type() != QDBusMessage::ReplyMessage) {
        if (error != nullptr) {
            *error = reply.errorMessage();
        }
        return false;
    }
    return reply.arguments().isEmpty() || reply.arguments().constFirst().toBool();
}

void KwinBus::callEffectLater(const QString& method, const QList<QVariant>& arguments) {
    QDBusConnection::sessionBus().send(
        kwinCall(QString::fromLatin1(kEffectPath), QString::fromLatin1(kEffectInterface), method, arguments));
}

bool KwinBus::loadEffect(QString& error) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QString effects = QStringLiteral("org.kde.kwin.Effects");
    const QDBusMessage loaded = bus.call(kwinCall(QStringLiteral("/Effects"), effects, QStringLiteral("isEffectLoaded"),
                                                  {QString::fromLatin1(kEffectId)}));
    if (loaded.type() != QDBusMessage::ReplyMessage) {
        error = QStringLiteral("KWin ne répond pas sur le bus de session (%1).").arg(loaded.errorMessage());
        return false;
    }
    if (loaded.arguments().value(0).toBool()) {
        return true;
    }
    const QDBusMessage load = bus.call(
        kwinCall(QStringLiteral("/Effects"), effects, QStringLiteral("loadEffect"), {QString::fromLatin1(kEffectId)}));
    if (load.type() != QDBusMessage::ReplyMessage || !load.arguments().value(0).toBool()) {
        error = QStringLiteral("KWin ne trouve pas l'effet des gestes de Quillstorm (%1) : installez le paquet "
                               "quillstorm-kwin fait pour cette version de KWin.")
                    .arg(QString::fromLatin1(kEffectId));
        return false;
    }
    return true;
}

} // namespace qs::kwin
