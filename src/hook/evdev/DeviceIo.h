#pragma once

#include <linux/input.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qs::hook::evdev {

// What a device node says about itself, enough to tell a mouse from anything else.
struct DeviceTraits {
    std::string name;
    input_id id{};
    bool relativeXY = false; // EV_REL with REL_X and REL_Y
    bool leftButton = false; // BTN_LEFT
    bool letterKeys = false; // KEY_A: a keyboard, or a mouse with one inside
};

// The name and identity of the capture's own virtual mouse, so it never reads itself.
inline constexpr const char* kVirtualMouseName = "Quillstorm virtual mouse";
inline constexpr std::uint16_t kVirtualMouseVendor = 0x5153; // "QS"
inline constexpr std::uint16_t kVirtualMouseProduct = 0x0001;

// A mouse the capture takes: relative motion and a left button, no letter keys (a keyboard is
// never taken: the capture would have to read every key), and not the capture's own.
bool isPointingDevice(const DeviceTraits& traits);

// The system calls the capture makes on device nodes and on /dev/uinput, so tests can replay
// recorded event streams through the same code. A failing call returns false (or -1) with the
// errno value in err.
class DeviceIo {
public:
    virtual ~DeviceIo() = default;
    // Every /dev/input/event* node, in any order.
    virtual std::vector<std::string> eventNodes() = 0;
    // Opened for reading, non-blocking; -1 on failure.
    virtual int open(const std::string& path, int& err) = 0;
    virtual bool traits(int fd, DeviceTraits& traits) = 0;
    // The same, read without opening the node (the kernel's description in sysfs, which anyone
    // may read), for a node that refuses to open; false when it cannot be told.
    virtual bool traitsOf(const std::string& path, DeviceTraits& traits) = 0;
    virtual bool grab(int fd, bool take, int& err) = 0;
    // Up to max whole events; 0 with err EAGAIN when none are waiting, -1 on failure.
    virtual long read(int fd, input_event* events, std::size_t max, int& err) = 0;
    virtual void close(int fd) = 0;
    // The one virtual mouse every device's events go out through.
    virtual bool createMouse(int& err) = 0;
    virtual bool writeMouse(const std::vector<input_event>& frame, int& err) = 0;
    virtual void destroyMouse() = 0;
};

} // namespace qs::hook::evdev
