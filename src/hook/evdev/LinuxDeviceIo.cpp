#include "hook/evdev/LinuxDeviceIo.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <linux/uinput.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace qs::hook::evdev {

namespace {

constexpr std::size_t kLongBits = sizeof(unsigned long) * 8;

template <std::size_t Bits> using BitArray = std::array<unsigned long, (Bits + kLongBits - 1) / kLongBits>;

template <std::size_t Bits> bool hasBit(const BitArray<Bits>& bits, unsigned bit) {
    return bit < Bits && ((bits[bit / kLongBits] >> (bit % kLongBits)) & 1UL) != 0;
}

// One line of a sysfs attribute; false when it cannot be read.
bool readLine(const std::filesystem::path& file, std::string& line) {
    std::ifstream in(file);
    return static_cast<bool>(std::getline(in, line));
}

// A sysfs capability bitmap: words of the kernel's long in hexadecimal, the highest first.
bool bitmapHas(const std::string& words, unsigned bit) {
    std::vector<unsigned long> lowFirst;
    std::istringstream in(words);
    for (std::string word; in >> word;) {
        lowFirst.insert(lowFirst.begin(), std::stoul(word, nullptr, 16));
    }
    const std::size_t index = bit / kLongBits;
    return index < lowFirst.size() && ((lowFirst[index] >> (bit % kLongBits)) & 1UL) != 0;
}

std::uint16_t hexNumber(const std::string& text) {
    return static_cast<std::uint16_t>(std::stoul(text, nullptr, 16));
}

} // namespace

LinuxDeviceIo::~LinuxDeviceIo() {
    destroyMouse();
}

std::vector<std::string> LinuxDeviceIo::eventNodes() {
    std::vector<std::string> nodes;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/input", ignored)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("event")) {
            nodes.push_back(entry.path().string());
        }
    }
    return nodes;
}

int LinuxDeviceIo::open(const std::string& path, int& err) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    err = fd < 0 ? errno : 0;
    return fd;
}

bool LinuxDeviceIo::traits(int fd, DeviceTraits& traits) {
    std::array<char, 256> name{};
    BitArray<EV_CNT> types{};
    BitArray<REL_CNT> rel{};
    BitArray<KEY_CNT> keys{};
    if (ioctl(fd, EVIOCGNAME(name.size() - 1), name.data()) < 0 || ioctl(fd, EVIOCGID, &traits.id) < 0 ||
        ioctl(fd, EVIOCGBIT(0, sizeof types), types.data()) < 0) {
        return false;
    }
    traits.name = name.data();
    if (hasBit<EV_CNT>(types, EV_REL) && ioctl(fd, EVIOCGBIT(EV_REL, sizeof rel), rel.data()) >= 0) {
        traits.relativeXY = hasBit<REL_CNT>(rel, REL_X) && hasBit<REL_CNT>(rel, REL_Y);
    }
    if (hasBit<EV_CNT>(types, EV_KEY) && ioctl(fd, EVIOCGBIT(EV_KEY, sizeof keys), keys.data()) >= 0) {
        traits.leftButton = hasBit<KEY_CNT>(keys, BTN_LEFT);
        traits.letterKeys = hasBit<KEY_CNT>(keys, KEY_A);
    }
    return true;
}

bool LinuxDeviceIo::traitsOf(const std::string& path, DeviceTraits& traits) {
    const std::filesystem::path device =
        std::filesystem::path("/sys/class/input") / std::filesystem::path(path).filename() / "device";
    std::string bus, vendor, product, version, ev, rel, key;
    if (!readLine(device / "name", traits.name) || !readLine(device / "id" / "bustype", bus) ||
        !readLine(device / "id" / "vendor", vendor) || !readLine(device / "id" / "product", product) ||
        !readLine(device / "id" / "version", version) || !readLine(device / "capabilities" / "ev", ev) ||
        !readLine(device / "capabilities" / "rel", rel) || !readLine(device / "capabilities" / "key", key)) {
        return false;
    }
    try {
        traits.id = {hexNumber(bus), hexNumber(vendor), hexNumber(product), hexNumber(version)};
        traits.relativeXY = bitmapHas(ev, EV_REL) && bitmapHas(rel, REL_X) && bitmapHas(rel, REL_Y);
        traits.leftButton = bitmapHas(ev, EV_KEY) && bitmapHas(key, BTN_LEFT);
        traits.letterKeys = bitmapHas(ev, EV_KEY) && bitmapHas(key, KEY_A);
    } catch (const std::exception&) {
        return false; // not the numbers the kernel writes
    }
    return true;
}

bool LinuxDeviceIo::grab(int fd, bool take, int& err) {
    // The ioctl's argument is the value itself, not a pointer to it.
    const int rc = ioctl(fd, EVIOCGRAB, take ? 1 : 0);
    err = rc < 0 ? errno : 0;
    return rc == 0;
}

long LinuxDeviceIo::read(int fd, input_event* events, std::size_t max, int& err) {
    const ssize_t n = ::read(fd, events, max * sizeof(input_event));
    if (n < 0) {
        const bool later = errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        err = later ? EAGAIN : errno;
        return later ? 0 : -1;
    }
    // End of file: the node is gone.
    err = n == 0 ? ENODEV : 0;
    return n == 0 ? -1 : static_cast<long>(static_cast<std::size_t>(n) / sizeof(input_event));
}

void LinuxDeviceIo::close(int fd) {
    // Closing the node releases a grab even when letting go failed.
    ::close(fd);
}

bool LinuxDeviceIo::createMouse(int& err) {
    destroyMouse();
    const int fd = ::open("/dev/uinput", O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        err = errno;
        return false;
    }
    bool ok = ioctl(fd, UI_SET_EVBIT, EV_SYN) == 0 && ioctl(fd, UI_SET_EVBIT, EV_KEY) == 0 &&
              ioctl(fd, UI_SET_EVBIT, EV_REL) == 0 && ioctl(fd, UI_SET_EVBIT, EV_MSC) == 0 &&
              ioctl(fd, UI_SET_MSCBIT, MSC_SCAN) == 0;
    // Every button and wheel a mouse may have, so a mouse plugged in later fits too.
    for (int button = BTN_MOUSE; ok && button <= BTN_TASK; ++button) {
        ok = ioctl(fd, UI_SET_KEYBIT, button) == 0;
    }
    for (const int axis : {REL_X, REL_Y, REL_HWHEEL, REL_WHEEL, REL_WHEEL_HI_RES, REL_HWHEEL_HI_RES}) {
        ok = ok && ioctl(fd, UI_SET_RELBIT, axis) == 0;
    }
    uinput_setup setup{};
    setup.id.bustype = BUS_VIRTUAL;
    setup.id.vendor = kVirtualMouseVendor;
    setup.id.product = kVirtualMouseProduct;
    std::strncpy(setup.name, kVirtualMouseName, UINPUT_MAX_NAME_SIZE - 1);
    ok = ok && ioctl(fd, UI_DEV_SETUP, &setup) == 0 && ioctl(fd, UI_DEV_CREATE) == 0;
    if (!ok) {
        err = errno;
        ::close(fd);
        return false;
    }
    m_mouse = fd;
    return true;
}

bool LinuxDeviceIo::writeMouse(const std::vector<input_event>& frame, int& err) {
    const std::size_t size = frame.size() * sizeof(input_event);
    const ssize_t n = ::write(m_mouse, frame.data(), size);
    if (n < 0 || static_cast<std::size_t>(n) != size) {
        err = n < 0 ? errno : EIO;
        return false;
    }
    return true;
}

void LinuxDeviceIo::destroyMouse() {
    if (m_mouse >= 0) {
        ioctl(m_mouse, UI_DEV_DESTROY);
        ::close(m_mouse);
        m_mouse = -1;
    }
}

} // namespace qs::hook::evdev
