// The running program on Windows: a named pipe of the session (QLocalServer, on a thread of its
// own) named after the application id and the user, open to that user only. A call is one line
// with the command's name (followed by a blank and the file, in UTF-8, for the commands that take
// one), answered with "ok", or "unknown" for anything else.
#include "platform/InstanceChannel.h"

#include "platform/ApplicationId.h"

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QThread>

#include <array>
#include <atomic>
#include <future>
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

// Serves the pipe on a thread of its own: a caller has its answer however busy the program's event
// loop is (a fade, a list being filled, a machine under load), and the command then waits its turn
// on that loop. Each instance of the pipe that a caller takes is replaced before the caller is
// served, so that the next caller finds one waiting.
class PipeServer final : public QThread {
public:
    using Handler = std::function<void(InstanceCommand, const std::string&)>;

    // target: an object of the program's event loop, on which each command runs.
    PipeServer(QObject* target, Handler handler, std::shared_ptr<std::atomic<bool>> ending)
        : m_target(target), m_handler(std::move(handler)), m_ending(std::move(ending)) {}
    PipeServer(const PipeServer&) = delete;
    PipeServer& operator=(const PipeServer&) = delete;
    ~PipeServer() override { stop(); }

    // Listens on the thread: ok once callers can reach the program, else why not.
    Result listen() {
        std::future<Result> listening = m_listening.get_future();
        start();
        Result listened = listening.get();
        if (!listened) {
            wait();
        }
        return listened;
    }

    void stop() {
        quit();
        wait();
    }

protected:
    void run() override {
        QLocalServer server;
        server.setSocketOptions(QLocalServer::UserAccessOption);
        if (!server.listen(pipeName())) {
            m_listening.set_value(Result::Failed(
                QStringLiteral("le canal %1 est déjà pris (%2)").arg(pipeName(), server.errorString()).toStdString()));
            return;
        }
        QObject::connect(&server, &QLocalServer::newConnection, &server, [this, &server] {
            while (QLocalSocket* socket = server.nextPendingConnection()) {
                QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
                QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] { serve(*socket); });
            }
        });
        m_listening.set_value(Result::Ok());
        exec();
    }

private:
    void serve(QLocalSocket& socket) {
        if (!socket.canReadLine()) {
            return;
        }
        const QByteArray line = socket.readLine(kLongestLine);
        if (*m_ending) {
            socket.write("ending\n");
            socket.flush();
            return;
        }
        const QByteArray bare = line.endsWith('\n') ? line.chopped(1) : line;
        const qsizetype blank = bare.indexOf(' ');
        const QByteArray verb = blank < 0 ? bare.trimmed() : bare.left(blank);
        const std::string file = blank < 0 ? std::string() : bare.mid(blank + 1).toStdString();
        for (const InstanceCommand command : kCommands) {
            if (verb == InstanceCommandName(command) && InstanceCommandTakesFile(command) == !file.empty()) {
                socket.write("ok\n");
                socket.flush();
                QMetaObject::invokeMethod(
                    m_target,
                    [ending = m_ending, handler = m_handler, command, file] {
                        if (!*ending) {
                            handler(command, file);
                        }
                    },
                    Qt::QueuedConnection);
                return;
            }
        }
        socket.write("unknown\n");
        socket.flush();
    }

    QObject* const m_target;
    const Handler m_handler;
    const std::shared_ptr<std::atomic<bool>> m_ending;
    std::promise<Result> m_listening;
};

class PipeInstanceChannel final : public InstanceChannel {
public:
    PipeInstanceChannel() = default;
    PipeInstanceChannel(const PipeInstanceChannel&) = delete;
    PipeInstanceChannel& operator=(const PipeInstanceChannel&) = delete;
    ~PipeInstanceChannel() override {
        if (m_server) {
            m_server->stop();
        }
        delete m_target.data();
    }

    Result publish(std::function<void(InstanceCommand, const std::string&)> handler) override {
        // The commands run on an object of the application: they go with the event loop that runs
        // them, and the pipe's thread ends with it, whichever of the application and this channel
        // ends first.
        m_target = new QObject(QCoreApplication::instance());
        auto server = std::make_shared<PipeServer>(m_target.data(), std::move(handler), m_ending);
        if (Result listened = server->listen(); !listened) {
            delete m_target.data();
            return listened;
        }
        QObject::connect(m_target.data(), &QObject::destroyed, [server] { server->stop(); });
        m_server = std::move(server);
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
    QPointer<QObject> m_target;
    std::shared_ptr<PipeServer> m_server;
    std::shared_ptr<std::atomic<bool>> m_ending = std::make_shared<std::atomic<bool>>(false);
};

} // namespace
} // namespace qs::win32

namespace qs {

std::unique_ptr<InstanceChannel> MakeInstanceChannel() {
    return std::make_unique<win32::PipeInstanceChannel>();
}

} // namespace qs
