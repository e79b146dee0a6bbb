// The running program's service on Windows: a named pipe of the session (QLocalServer) named
// after the application id and the user; a call is one line with the method's name, answered
// with "ok".
#include "InstanceBus.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QMetaMethod>
#include <QMetaObject>

#include <windows.h>

namespace qs::app {

namespace {

QString pipeName() {
    wchar_t user[256] = {};
    DWORD size = 256;
    GetUserNameW(user, &size);
    return QString::fromLatin1(kBusName) + QLatin1Char('-') + QString::fromWCharArray(user);
}

} // namespace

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
