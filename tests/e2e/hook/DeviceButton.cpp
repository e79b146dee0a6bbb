// Presses or releases a button on the server's own mouse, as its hardware would, where xdotool
// always goes through the server's test device: the capture must handle either the same way.
//   qs_device_button press|release <button>
// Prints "no mouse" and fails when the server has no pointer device but its test ones.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <X11/Xlib.h>
#include <X11/extensions/XInput.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>

int main(int argc, char* argv[]) {
    if (argc != 3 || (std::strcmp(argv[1], "press") != 0 && std::strcmp(argv[1], "release") != 0)) {
        std::fprintf(stderr, "usage: qs_device_button press|release <button>\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "device_button: no X display\n");
        return 1;
    }
    int count = 0;
    XIDeviceInfo* devices = XIQueryDevice(display, XIAllDevices, &count);
    int mouse = 0;
    for (int i = 0; i < count && mouse == 0; ++i) {
        if (devices[i].use == XISlavePointer && std::strstr(devices[i].name, "XTEST") == nullptr) {
            mouse = devices[i].deviceid;
        }
    }
    XIFreeDeviceInfo(devices);
    XDevice* device = mouse != 0 ? XOpenDevice(display, static_cast<XID>(mouse)) : nullptr;
    if (device == nullptr) {
        std::printf("no mouse\n");
        return 1;
    }
    XTestFakeDeviceButtonEvent(display, device, static_cast<unsigned>(std::atoi(argv[2])),
                               std::strcmp(argv[1], "press") == 0 ? True : False, nullptr, 0, CurrentTime);
    XCloseDevice(display, device);
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}
