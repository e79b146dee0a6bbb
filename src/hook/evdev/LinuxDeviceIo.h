#pragma once

#include "hook/evdev/DeviceIo.h"

namespace qs::hook::evdev {

// DeviceIo over the kernel's evdev and uinput interfaces.
class LinuxDeviceIo final : public DeviceIo {
public:
    ~LinuxDeviceIo() override;

    std::vector<std::string> eventNodes() override;
    int open(const std::string& path, int& err) override;
    bool traits(int fd, DeviceTraits& traits) override;
    bool traitsOf(const std::string& path, DeviceTraits& traits) override;
    bool grab(int fd, bool take, int& err) override;
    long read(int fd, input_event* events, std::size_t max, int& err) override;
    void close(int fd) override;
    bool createMouse(int& err) override;
    bool writeMouse(const std::vector<input_event>& frame, int& err) override;
    void destroyMouse() override;

private:
    int m_mouse = -1;
};

} // namespace qs::hook::evdev
