#pragma once

#include <cstdint>
#include <string>

namespace qs::hook::sway {

// One connection to sway's IPC socket (the i3 protocol: "i3-ipc", payload length, message type,
// JSON payload). Blocking; each thread that talks to sway opens its own.
class SwayIpc {
public:
    enum Type : std::uint32_t {
        kRunCommand = 0,
        kGetWorkspaces = 1,
        kSubscribe = 2,
        kGetOutputs = 3,
        kGetTree = 4,
        kGetVersion = 7,
        kGetConfig = 9,
    };
    // Event types have the high bit set.
    static constexpr std::uint32_t kBindingEvent = 0x80000005U;

    SwayIpc() = default;
    ~SwayIpc();
    SwayIpc(const SwayIpc&) = delete;
    SwayIpc& operator=(const SwayIpc&) = delete;

    // path: the socket (SWAYSOCK). False with error (French).
    bool open(const std::string& path, std::string& error);
    bool isOpen() const { return m_fd >= 0; }
    void close();
    int fd() const { return m_fd; }

    // Sends one message and reads until its reply; events read meanwhile are dropped (a connection
    // that subscribed reads them with read()). False when the connection is lost.
    bool request(std::uint32_t type, const std::string& payload, std::string& reply);
    // Runs sway commands; false when the connection is lost or one of them failed, error then
    // holding sway's words.
    bool command(const std::string& commands, std::string& error);
    // Reads one message, reply or event.
    bool read(std::uint32_t& type, std::string& payload);
    bool send(std::uint32_t type, const std::string& payload);

private:
    int m_fd = -1;
};

// The socket of the sway session this program runs in: SWAYSOCK; empty when unset.
std::string SwaySocketPath();

} // namespace qs::hook::sway
