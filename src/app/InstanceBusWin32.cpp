// The running program's service on Windows: a named pipe of the session (QLocalServer) named
// after the application id and the user; a call is one line with the method's name, answered
// with "ok".
#include "InstanceBus.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QMetaMethod>
#include <QMetaObject>
#include <QTimer>

#include <windows.h>

namespace qs::app {

namespace {

// Long enough for a program busy with a fade or a box; short enough for a command line.
constexpr int kCallTimeoutMs = 5000;

QString pipeName() {
    wchar_t user[256] = {};
    DWORD size = 256;
    GetUserNameW(user, &size);
    return QString::fromLatin1(kBusName) + QLatin1Char('-') + QString::fromWCharArray(user);
}

} // namespace

InstanceService::InstanceService(Handlers handlers, QObject* parent)
    : QObject(parent), m_handlers(std::move(handlers)) {}

bool InstanceService::publish(QString& error) {
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(pipeName())) {
        error = QStringLiteral("le canal %1 est déjà pris (%2)").arg(pipeName(), server->errorString());
        return false;
    }
    connect(server, &QLocalServer::newConnection, this, [this, server] {
        while (QLocalSocket* socket = server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (!socket->canReadLine()) {
                    return;
                }
                // Only the service's own methods: a line naming any other slot of the object
                // (deleteLater...) is refused, as the session bus refuses what is not exported.
                const QByteArray method = socket->readLine(64).trimmed();
                const int index = metaObject()->indexOfSlot(method + "()");
                if (index < 0 || (metaObject()->method(index).attributes() & QMetaMethod::Scriptable) == 0) {
                    socket->write("unknown\n");
                    socket->flush();
                    return;
                }
                socket->write("ok\n");
                socket->flush();
                metaObject()->method(index).invoke(this, Qt::DirectConnection);
            });
        }
    });
    return true;
}

void InstanceService::later(const std::function<void()>& handler) {
    if (handler) {
        QTimer::singleShot(0, this, handler);
    }
}

void InstanceService::Show() {
    later(m_handlers.show);
}

void InstanceService::Pause() {
    later(m_handlers.pause);
}

void InstanceService::Resume() {
    later(m_handlers.resume);
}

void InstanceService::Quit() {
    later(m_handlers.quit);
}

void InstanceService::Options() {
    later(m_handlers.options);
}

bool CallRunningInstance(const QString& method, QString& message) {
    QLocalSocket socket;
    socket.connectToServer(pipeName());
    if (!socket.waitForConnected(kCallTimeoutMs)) {
        message = QStringLiteral("Quillstorm ne tourne pas dans cette session");
        return false;
    }
    socket.write(method.toLatin1() + '\n');
    if (!socket.waitForBytesWritten(kCallTimeoutMs) || !socket.waitForReadyRead(kCallTimeoutMs) ||
        !socket.readLine().startsWith("ok")) {
        message = QStringLiteral("Quillstorm ne répond pas (%1)").arg(socket.errorString());
        return false;
    }
    return true;
}

} // namespace qs::app
