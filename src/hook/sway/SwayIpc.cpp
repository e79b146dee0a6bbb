#include "hook/sway/SwayIpc.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace qs::hook::sway {

namespace {

constexpr std::array<char, 6> kMagic{'i', '3', '-', 'i', 'p', 'c'};
constexpr std::size_t kHeaderSize = kMagic.size() + 8;

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool readAll(int fd, char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::read(fd, data, size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

SwayIpc::~SwayIpc() {
    close();
}

bool SwayIpc::open(const std::string& path, std::string& error) {
    close();
    sockaddr_un address{};
    if (path.empty() || path.size() >= sizeof(address.sun_path)) {
        error = "Le chemin de la prise de commande de sway (SWAYSOCK) manque ou est trop long.";
        return false;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_fd < 0 || ::connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        error = "sway ne répond pas sur " + path + " : " + std::strerror(errno) + ".";
        close();
        return false;
    }
    return true;
}

void SwayIpc::close() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

bool SwayIpc::send(std::uint32_t type, const std::string& payload) {
    std::string message(kMagic.data(), kMagic.size());
    const auto length = static_cast<std::uint32_t>(payload.size());
    message.append(reinterpret_cast<const char*>(&length), 4);
    message.append(reinterpret_cast<const char*>(&type), 4);
    message += payload;
    return m_fd >= 0 && writeAll(m_fd, message.data(), message.size());
}

bool SwayIpc::read(std::uint32_t& type, std::string& payload) {
    std::array<char, kHeaderSize> header{};
    if (m_fd < 0 || !readAll(m_fd, header.data(), header.size()) ||
        std::memcmp(header.data(), kMagic.data(), kMagic.size()) != 0) {
        return false;
    }
    std::uint32_t length = 0;
    std::memcpy(&length, header.data() + kMagic.size(), 4);
    std::memcpy(&type, header.data() + kMagic.size() + 4, 4);
    payload.resize(length);
    return readAll(m_fd, payload.data(), length);
}

bool SwayIpc::request(std::uint32_t type, const std::string& payload, std::string& reply) {
    if (!send(type, payload)) {
        return false;
    }
    std::uint32_t got = 0;
    do {
        if (!read(got, reply)) {
            return false;
        }
    } while (got != type);
    return true;
}

bool SwayIpc::command(const std::string& commands, std::string& error) {
    std::string reply;
    if (!request(kRunCommand, commands, reply)) {
        error = "La connexion à sway est perdue.";
        return false;
    }
    // One result per command: [{"success": true}, {"success": false, "error": "..."}].
    const QJsonArray results = QJsonDocument::fromJson(QByteArray::fromStdString(reply)).array();
    for (const auto& result : results) {
        const QJsonObject o = result.toObject();
        if (!o.value(QLatin1String("success")).toBool()) {
            error = o.value(QLatin1String("error")).toString().toStdString();
            return false;
        }
    }
    return true;
}

std::string SwaySocketPath() {
    const char* path = std::getenv("SWAYSOCK");
    return path != nullptr ? std::string(path) : std::string();
}

} // namespace qs::hook::sway
