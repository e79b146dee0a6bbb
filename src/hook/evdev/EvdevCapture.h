#pragma once

#include "hook/evdev/DeviceIo.h"
#include "hook/evdev/EvdevRelay.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace qs::hook::evdev {

// The capture below the compositor: takes every mouse (EVIOCGRAB) and relays it through one
// virtual mouse, keeping gesture-button strokes for itself. No device stays taken after a
// failure: a device that fails is let go and closed; a virtual mouse that fails lets go of all.
class EvdevCapture {
public:
    struct Reports {
        std::function<void(const std::vector<StrokePoint>& points)> stroke;
        // The capture has stopped (every device let go); the message says why, in French.
        std::function<void(const std::string& message)> failed;
    };

    EvdevCapture(DeviceIo& io, Reports reports);
    ~EvdevCapture();
    EvdevCapture(const EvdevCapture&) = delete;
    EvdevCapture& operator=(const EvdevCapture&) = delete;

    // Creates the virtual mouse and takes the mice there are. False with error set (French,
    // naming what access is missing) when the virtual mouse cannot be made, or when mice exist
    // but none can be read.
    bool start(std::string& error);
    // Takes the mice that appeared since (a device plugged in later).
    void rescan();
    // Events are waiting on fd.
    void readable(int fd);
    void setButton(unsigned xButton);
    // Suspended: every device is let go, the mouse works as if the capture were not there.
    void setSuspended(bool suspended);
    // Lets go of every device and removes the virtual mouse. Safe to call twice.
    void stop();

    std::vector<int> fds() const;
    bool running() const { return m_running; }

private:
    struct Device {
        std::string path;
        bool grabbed = false;
    };

    // 1 taken, 0 not a mouse or taken by another program, -1 refused (errno in err).
    int take(const std::string& path, int& err);
    void drop(int fd);
    void emit(const std::vector<input_event>& frame);
    void fail(const std::string& message);

    DeviceIo& m_io;
    Reports m_reports;
    EvdevRelay m_relay;
    std::map<int, Device> m_devices;
    bool m_running = false;
    bool m_suspended = false;
};

} // namespace qs::hook::evdev
