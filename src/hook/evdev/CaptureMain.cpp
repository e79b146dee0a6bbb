// quillstorm-evdev: the capture below the compositor, a process of its own so that a program that
// hangs never holds the mouse. It is started by the program with its standard input and output on
// pipes (see ChannelText.h); it ends when its input ends, on SIGTERM/SIGINT/SIGHUP, or on a failure
// of the virtual mouse, letting go of every device first. On SIGKILL the kernel lets go of them
// when it closes the descriptors. Nothing read from a device is ever written anywhere but to the
// virtual mouse, and strokes to the program.
#include "hook/evdev/ChannelText.h"
#include "hook/evdev/EvdevCapture.h"
#include "hook/evdev/LinuxDeviceIo.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace {

using qs::hook::evdev::EvdevCapture;

// Lines waiting for the program. The output never blocks: a program that stops reading must not
// stop the mouse, so past this much the newest strokes are dropped.
constexpr std::size_t kMaxPending = std::size_t{256} * 1024;

class Output {
public:
    void send(const std::string& line) {
        if (m_pending.size() + line.size() <= kMaxPending) {
            m_pending += line;
        }
        flush();
    }
    // False when the program is gone (its end of the pipe closed).
    bool flush() {
        while (!m_pending.empty()) {
            const ssize_t n = write(STDOUT_FILENO, m_pending.data(), m_pending.size());
            if (n < 0) {
                return errno == EAGAIN || errno == EINTR;
            }
            m_pending.erase(0, static_cast<std::size_t>(n));
        }
        return true;
    }
    bool waiting() const { return !m_pending.empty(); }

private:
    std::string m_pending;
};

// Applies one line of the program; unknown lines are ignored, as a newer program may send more.
void obey(const std::string& line, EvdevCapture& capture) {
    if (line.starts_with("button ")) {
        capture.setButton(static_cast<unsigned>(std::strtoul(line.c_str() + 7, nullptr, 10)));
    } else if (line == "suspend") {
        capture.setSuspended(true);
    } else if (line == "resume") {
        capture.setSuspended(false);
    }
}

unsigned buttonArgument(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "--button") {
            return static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
        }
    }
    return 3;
}

} // namespace

int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGHUP);
    sigprocmask(SIG_BLOCK, &stopSignals, nullptr);
    const int signals = signalfd(-1, &stopSignals, SFD_CLOEXEC | SFD_NONBLOCK);
    fcntl(STDOUT_FILENO, F_SETFL, fcntl(STDOUT_FILENO, F_GETFL) | O_NONBLOCK);

    Output out;
    bool failed = false;
    qs::hook::evdev::LinuxDeviceIo io;
    EvdevCapture capture(io, {[&out](const std::vector<qs::hook::StrokePoint>& points) {
                                  out.send(qs::hook::evdev::strokeLine(points));
                              },
                              [&out, &failed](const std::string& message) {
                                  failed = true;
                                  out.send("failed " + message + "\n");
                              }});
    capture.setButton(buttonArgument(argc, argv));
    // Watched before the first look, so a mouse plugged in meanwhile is not missed. IN_ATTRIB:
    // udev gives the session's user access a moment after the node appears.
    const int plugged = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (plugged >= 0) {
        inotify_add_watch(plugged, "/dev/input", IN_CREATE | IN_ATTRIB);
    }
    std::string error;
    if (!capture.start(error)) {
        out.send("failed " + error + "\n");
        out.flush();
        return 1;
    }
    out.send("ready\n");

    std::string input;
    while (!failed) {
        std::vector<pollfd> watched{{STDIN_FILENO, POLLIN, 0},
                                    {signals, POLLIN, 0},
                                    {plugged, POLLIN, 0},
                                    {STDOUT_FILENO, static_cast<short>(out.waiting() ? POLLOUT : 0), 0}};
        for (const int fd : capture.fds()) {
            watched.push_back({fd, POLLIN, 0});
        }
        if (poll(watched.data(), watched.size(), -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        if (watched[1].revents != 0 || (watched[3].revents & (POLLERR | POLLHUP)) != 0 || !out.flush()) {
            break;
        }
        if (watched[0].revents != 0) {
            char buffer[512];
            const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
            if (n <= 0 && !(n < 0 && errno == EINTR)) {
                break; // the program is gone
            }
            input.append(buffer, static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
            for (std::size_t end; (end = input.find('\n')) != std::string::npos; input.erase(0, end + 1)) {
                obey(input.substr(0, end), capture);
            }
        }
        if (watched[2].revents != 0) {
            char events[4096];
            while (read(plugged, events, sizeof events) > 0) {
            }
            capture.rescan();
        }
        for (std::size_t i = 4; i < watched.size() && !failed; ++i) {
            if (watched[i].revents != 0) {
                capture.readable(watched[i].fd);
            }
        }
    }
    capture.stop();
    out.flush();
    return failed ? 1 : 0;
}
