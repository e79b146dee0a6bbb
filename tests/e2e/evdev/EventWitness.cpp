// qs_evdev_witness NAME: reads the input device of that name (never taking it) and writes each
// frame it gets as one line of event words (tests/hook/evdev/EventText.h), flushed at once; first
// a line "open PATH" once the device is open. The witness of what applications would receive.
#include "EventText.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <linux/input.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

int openByName(const std::string& wanted, std::string& path) {
    for (const auto& entry : std::filesystem::directory_iterator("/dev/input")) {
        if (!entry.path().filename().string().starts_with("event")) {
            continue;
        }
        const int fd = open(entry.path().c_str(), O_RDONLY | O_CLOEXEC);
        std::array<char, 256> name{};
        if (fd >= 0 && ioctl(fd, EVIOCGNAME(name.size() - 1), name.data()) >= 0 && wanted == name.data()) {
            path = entry.path().string();
            return fd;
        }
        if (fd >= 0) {
            close(fd);
        }
    }
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: qs_evdev_witness DEVICE-NAME\n");
        return 2;
    }
    std::string path;
    int fd = -1;
    // The device may still be on its way (a uinput mouse just created): five seconds at most.
    for (int i = 0; i < 100 && (fd = openByName(argv[1], path)) < 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (fd < 0) {
        std::fprintf(stderr, "qs_evdev_witness: no device named %s\n", argv[1]);
        return 1;
    }
    std::printf("open %s\n", path.c_str());
    std::fflush(stdout);
    std::vector<input_event> frame;
    input_event event{};
    while (read(fd, &event, sizeof event) == static_cast<ssize_t>(sizeof event)) {
        frame.push_back(event);
        if (event.type == EV_SYN && event.code == SYN_REPORT) {
            std::printf("%s\n", qs::hook::evdev::test::describe(frame).c_str());
            std::fflush(stdout);
            frame.clear();
        }
    }
    return 0;
}
