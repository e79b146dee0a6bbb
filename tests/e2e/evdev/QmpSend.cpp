// qs_qmp_send SOCKET: sends each line of its input (a QMP command) to the QEMU monitor at that
// Unix socket, one at a time, each after the answer to the one before; fails on an error answer.
// The host's hand on the test machine's mouse.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The next line from the monitor that is an answer (events come in between).
bool answer(FILE* monitor, std::string& line) {
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, monitor) != nullptr) {
        line = buffer;
        if (line.find("\"return\"") != std::string::npos || line.find("\"error\"") != std::string::npos) {
            return line.find("\"error\"") == std::string::npos;
        }
    }
    line = "(monitor closed)";
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: qs_qmp_send SOCKET < commands\n");
        return 2;
    }
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, argv[1], sizeof address.sun_path - 1);
    if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        std::perror("qs_qmp_send: connect");
        return 1;
    }
    FILE* monitor = fdopen(fd, "r+");
    char greeting[4096];
    if (monitor == nullptr || std::fgets(greeting, sizeof greeting, monitor) == nullptr) {
        std::fprintf(stderr, "qs_qmp_send: no greeting\n");
        return 1;
    }
    std::string reply;
    for (std::string command = R"({"execute":"qmp_capabilities"})"; !command.empty() || std::getline(std::cin, command);
         command.clear()) {
        if (command.empty()) {
            continue;
        }
        std::fprintf(monitor, "%s\n", command.c_str());
        std::fflush(monitor);
        if (!answer(monitor, reply)) {
            std::fprintf(stderr, "qs_qmp_send: %s refused: %s\n", command.c_str(), reply.c_str());
            return 1;
        }
    }
    return 0;
}
