#include "hook/evdev/EvdevCapture.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace qs::hook::evdev {

namespace {

// What the user can do about a refused device, said once with the failure.
constexpr const char* kAccessHint =
    " Le paquet de Quillstorm installe une règle udev qui donne ces accès à l'utilisateur "
    "de la session active : installez-le, puis rebranchez la souris ou ouvrez une "
    "nouvelle session.";

std::string reason(int err) {
    return err == EACCES || err == EPERM ? "accès refusé" : std::strerror(err);
}

} // namespace

bool isPointingDevice(const DeviceTraits& traits) {
    const bool own = traits.name == kVirtualMouseName && traits.id.vendor == kVirtualMouseVendor &&
                     traits.id.product == kVirtualMouseProduct;
    return traits.relativeXY && traits.leftButton && !traits.letterKeys && !own;
}

EvdevCapture::EvdevCapture(DeviceIo& io, Reports reports)
    : m_io(io), m_reports(std::move(reports)),
      m_relay({[this](const std::vector<input_event>& frame) { emit(frame); },
               [this](const std::vector<StrokePoint>& points) { m_reports.stroke(points); }}) {}

EvdevCapture::~EvdevCapture() {
    stop();
}

bool EvdevCapture::start(std::string& error) {
    int err = 0;
    if (!m_io.createMouse(err)) {
        if (err == ENOENT || err == ENODEV) {
            error = "La capture par le noyau n'a pas de /dev/uinput : le module uinput du noyau n'est pas chargé "
                    "(« modprobe uinput » en administrateur).";
        } else {
            error = "La capture par le noyau ne peut pas créer sa souris virtuelle dans /dev/uinput (" + reason(err) +
                    ")." + kAccessHint;
        }
        return false;
    }
    m_running = true;
    // The rule gives the mice only: keyboards and the rest are refused even with it, and with no
    // mouse plugged in every node is. Only a refused mouse (or a node that cannot be told) means
    // an access is missing; without one the capture waits for a mouse to be plugged in.
    bool tookMouse = false;
    int firstRefusal = 0;
    for (const std::string& path : m_io.eventNodes()) {
        DeviceTraits traits;
        const int taken = take(path, err);
        if (taken > 0) {
            tookMouse = true;
        } else if (taken < 0 && firstRefusal == 0 && (!m_io.traitsOf(path, traits) || isPointingDevice(traits))) {
            firstRefusal = err;
        }
    }
    if (!tookMouse && firstRefusal != 0) {
        stop();
        error = "La capture par le noyau ne peut pas lire les souris de /dev/input (" + reason(firstRefusal) + ")." +
                kAccessHint;
        return false;
    }
    return true;
}

int EvdevCapture::take(const std::string& path, int& err) {
    for (const auto& [fd, device] : m_devices) {
        if (device.path == path) {
            return 0;
        }
    }
    const int fd = m_io.open(path, err);
    if (fd < 0) {
        return -1;
    }
    DeviceTraits traits;
    if (!m_io.traits(fd, traits) || !isPointingDevice(traits)) {
        m_io.close(fd);
        return 0;
    }
    Device device{path, false};
    if (!m_suspended) {
        int grabErr = 0;
        if (!m_io.grab(fd, true, grabErr)) {
            // Another program has it (EBUSY): reading it too would send its events twice.
            m_io.close(fd);
            return 0;
        }
        device.grabbed = true;
    }
    m_devices.emplace(fd, device);
    return 1;
}

void EvdevCapture::rescan() {
    if (!m_running) {
        return;
    }
    int err = 0;
    for (const std::string& path : m_io.eventNodes()) {
        take(path, err);
    }
}

void EvdevCapture::readable(int fd) {
    if (!m_running || !m_devices.contains(fd)) {
        return;
    }
    std::array<input_event, 64> events{};
    for (;;) {
        int err = 0;
        const long n = m_io.read(fd, events.data(), events.size(), err);
        if (n < 0 || (n == 0 && err != EAGAIN)) {
            // Unplugged (ENODEV) or broken: let it go; the others carry on.
            drop(fd);
            return;
        }
        if (n == 0) {
            return;
        }
        for (long i = 0; i < n && m_running && m_devices.contains(fd); ++i) {
            m_relay.feed(fd, events[static_cast<std::size_t>(i)]);
        }
        if (!m_running || !m_devices.contains(fd)) {
            return;
        }
    }
}

void EvdevCapture::drop(int fd) {
    const auto found = m_devices.find(fd);
    if (found == m_devices.end()) {
        return;
    }
    if (found->second.grabbed) {
        int err = 0;
        m_io.grab(fd, false, err);
    }
    m_io.close(fd);
    m_devices.erase(found);
    m_relay.deviceGone(fd);
}

void EvdevCapture::emit(const std::vector<input_event>& frame) {
    int err = 0;
    if (!m_io.writeMouse(frame, err)) {
        fail("La souris virtuelle de la capture par le noyau a cessé de répondre (" + reason(err) +
             ") : la souris est rendue au bureau.");
    }
}

void EvdevCapture::fail(const std::string& message) {
    stop();
    m_reports.failed(message);
}

void EvdevCapture::setButton(unsigned xButton) {
    m_relay.setButton(GestureButtonCode(xButton));
}

void EvdevCapture::setSuspended(bool suspended) {
    if (suspended == m_suspended) {
        return;
    }
    m_suspended = suspended;
    m_relay.setSuspended(suspended);
    for (auto& [fd, device] : m_devices) {
        int err = 0;
        if (suspended && device.grabbed) {
            m_io.grab(fd, false, err);
            device.grabbed = false;
        } else if (!suspended && !device.grabbed) {
            device.grabbed = m_io.grab(fd, true, err);
        }
    }
    if (!suspended) {
        // A device another program took while the capture slept is left to it.
        std::vector<int> lost;
        for (const auto& [fd, device] : m_devices) {
            if (!device.grabbed) {
                lost.push_back(fd);
            }
        }
        for (const int fd : lost) {
            drop(fd);
        }
    }
}

void EvdevCapture::stop() {
    while (!m_devices.empty()) {
        drop(m_devices.begin()->first);
    }
    if (m_running) {
        m_io.destroyMouse();
        m_running = false;
    }
}

std::vector<int> EvdevCapture::fds() const {
    std::vector<int> out;
    out.reserve(m_devices.size());
    for (const auto& entry : m_devices) {
        out.push_back(entry.first);
    }
    return out;
}

} // namespace qs::hook::evdev
