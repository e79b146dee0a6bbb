// The running program on Windows: a named pipe of the session (QLocalServer) named after the
// application id and the user, open to that user only. A call is one line with the command's
// name (followed by a blank and the file, in UTF-8, for the commands that take one), answered
// with "ok", or "unknown" for anything else.
#include "platform/InstanceChannel.h"

#include "platform/ApplicationId.h"

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

#include <array>
#include <memory>

#include <windows.h>

namespace qs::win32 {
namespace {

QString pipeName() {
    std::array<wchar_t, 256> user{};
    auto size = static_cast<DWORD>(user.size());
    GetUserNameW(user.data(), &size);
    return QString::fromLatin1(kApplicationId) + QLatin1Char('-') + QString::fromWCharArray(user.data());
}

constexpr std::array kCommands = {InstanceCommand::Show,  InstanceCommand::Pause,   InstanceCommand::Resume,
                                  InstanceCommand::Quit,  InstanceCommand::Options, InstanceCommand::Import,
                                  InstanceCommand::Export};

// A path as long as Windows allows, in UTF-8, with the command's name.
constexpr qint64 kLongestLine = 3 * 32768 + 64;

class PipeInstanceChannel final : public InstanceChannel {
public:
    PipeInstanceChannel() = default;
    PipeInstanceChannel(const PipeInstanceChannel&) = delete;
    PipeInstanceChannel& operator=(const PipeInstanceChannel&) = delete;
    ~PipeInstanceChannel() override { delete m_server.data(); }

    Result publish(std::function<void(InstanceCommand, const std::string&)> handler) override {
        // A child of the application: it goes with the event loop that serves it, whichever ends
        // first.
        m_server = new QLocalServer(QCoreApplication::instance());
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        if (!m_server->listen(pipeName())) {
            const QString why = m_server->errorString();
            delete m_server.data();
            return Result::Failed(QStringLiteral("le canal %1 est déjà pris (%2)").arg(pipeName(), why).toStdString());
        }
        QLocalServer* server = m_server.data();
        std::shared_ptr<bool> ending = m_ending;
        QObject::connect(server, &QLocalServer::newConnection, server, [server, ending, handler = std::move(handler)] {
            while (QLocalSocket* socket = server->nextPendingConnection()) {
                QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
                QObject::connect(socket, &QLocalSocket::readyRead, server, [server, socket, ending, handler] {
                    if (!socket->canReadLine()) {
                        return;
                    }
                    const QByteArray line = socket->readLine(kLongestLine);
                    if (*ending) {
                        socket->write("ending\n");
                        socket->flush();
                        return;
                    }
                    const QByteArray bare = line.endsWith('\n') ? line.chopped(1) : line;
                    const qsizetype blank = bare.indexOf(' ');
                    const QByteArray verb = blank < 0 ? bare.trimmed() : bare.left(blank);
                    const std::string file = blank < 0 ? std::string() : bare.mid(blank + 1).toStdString();
                    for (const InstanceCommand command : kCommands) {
                        if (verb == InstanceCommandName(command) &&
                            InstanceCommandTakesFile(command) == !file.empty()) {
                            socket->write("ok\n");
                            socket->flush();
                            QTimer::singleShot(0, server, [ending, handler, command, file] {
                                if (!*ending) {
                                    handler(command, file);
                                }
                            });
                            return;
                        }
                    }
                    socket->write("unknown\n");
                    socket->flush();
                });
            }
        });
        return Result::Ok();
    }

    void withdraw() override { *m_ending = true; }

    Result call(InstanceCommand command, const std::string& file) override {
        QLocalSocket socket;
        socket.connectToServer(pipeName());
        if (!socket.waitForConnected(kInstanceCallTimeoutMs)) {
            return Result::Failed("Quillstorm ne tourne pas dans cette session");
        }
        QByteArray line(InstanceCommandName(command));
        if (InstanceCommandTakesFile(command)) {
            line += ' ' + QByteArray::fromStdString(file);
        }
        socket.write(line + '\n');
        if (!socket.waitForBytesWritten(kInstanceCallTimeoutMs) || !socket.waitForReadyRead(kInstanceCallTimeoutMs)) {
            return Result::Failed(
                QStringLiteral("Quillstorm ne répond pas (%1)").arg(socket.errorString()).toStdString());
        }
        const QByteArray answer = socket.readLine();
        if (answer.startsWith("ending")) {
            return Result::Failed(kEndingMessage);
        }
        if (!answer.startsWith("ok")) {
            return Result::Failed(
                QStringLiteral("Quillstorm ne répond pas (%1)").arg(socket.errorString()).toStdString());
        }
        return Result::Ok();
    }

private:
    QPointer<QLocalServer> m_server;
    std::shared_ptr<bool> m_ending = std::make_shared<bool>(false);
};

} // namespace
} // namespace qs::win32

namespace qs {

std::unique_ptr<InstanceChannel> MakeInstanceChannel() {
    return std::make_unique<win32::PipeInstanceChannel>();
}

} // namespace qs
