// A user's hand on a wlroots compositor, through the virtual-pointer protocol:
//   qs_virtual_pointer [--extent WxH] COMMAND...     (or the commands one per line on stdin)
// Commands: "move X Y" (absolute, in the extent's pixels), "press BUTTON", "release BUTTON"
// (left, middle, right, side, extra or an X button number), "drag X Y STEPS MS" (moves in STEPS
// steps to X Y, MS milliseconds apart), "sleep MS". Prints "done" after each stdin line, once the
// compositor has handled it.
#include "hook/wayland/PointerOverlay.h"
#include "wlr-virtual-pointer-unstable-v1-client.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include <wayland-client.h>

namespace {

wl_seat* g_seat = nullptr;
zwlr_virtual_pointer_manager_v1* g_manager = nullptr;

void global(void*, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t) {
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && g_seat == nullptr) {
        g_seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
        g_manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
    }
}

void globalRemove(void*, wl_registry*, std::uint32_t) {}

const wl_registry_listener kRegistry{global, globalRemove};

std::uint32_t nowMs() {
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

std::uint32_t buttonCode(const std::string& name) {
    if (name == "left") {
        return qs::hook::wayland::EvdevButton(1);
    }
    if (name == "middle") {
        return qs::hook::wayland::EvdevButton(2);
    }
    if (name == "right") {
        return qs::hook::wayland::EvdevButton(3);
    }
    if (name == "side") {
        return qs::hook::wayland::EvdevButton(8);
    }
    if (name == "extra") {
        return qs::hook::wayland::EvdevButton(9);
    }
    return qs::hook::wayland::EvdevButton(static_cast<unsigned>(std::atoi(name.c_str())));
}

struct Hand {
    wl_display* display;
    zwlr_virtual_pointer_v1* pointer;
    std::uint32_t width;
    std::uint32_t height;
    double x = 0;
    double y = 0;

    void moveTo(double toX, double toY) {
        x = toX;
        y = toY;
        zwlr_virtual_pointer_v1_motion_absolute(pointer, nowMs(), static_cast<std::uint32_t>(std::lround(x)),
                                                static_cast<std::uint32_t>(std::lround(y)), width, height);
        zwlr_virtual_pointer_v1_frame(pointer);
        wl_display_flush(display);
    }

    bool run(const std::string& line) {
        std::istringstream in(line);
        std::string verb;
        in >> verb;
        if (verb.empty()) {
            return true;
        }
        if (verb == "move") {
            double toX = 0;
            double toY = 0;
            in >> toX >> toY;
            moveTo(toX, toY);
        } else if (verb == "press" || verb == "release") {
            std::string name;
            in >> name;
            zwlr_virtual_pointer_v1_button(pointer, nowMs(), buttonCode(name),
                                           verb == "press" ? WL_POINTER_BUTTON_STATE_PRESSED
                                                           : WL_POINTER_BUTTON_STATE_RELEASED);
            zwlr_virtual_pointer_v1_frame(pointer);
        } else if (verb == "drag") {
            double toX = 0;
            double toY = 0;
            int steps = 1;
            int ms = 0;
            in >> toX >> toY >> steps >> ms;
            const double fromX = x;
            const double fromY = y;
            for (int i = 1; i <= steps; ++i) {
                moveTo(fromX + (toX - fromX) * i / steps, fromY + (toY - fromY) * i / steps);
                std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            }
        } else if (verb == "sleep") {
            int ms = 0;
            in >> ms;
            wl_display_roundtrip(display);
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        } else {
            std::fprintf(stderr, "qs_virtual_pointer: unknown command '%s'\n", line.c_str());
            return false;
        }
        return wl_display_roundtrip(display) >= 0;
    }
};

} // namespace

int main(int argc, char** argv) {
    std::uint32_t width = 1280;
    std::uint32_t height = 800;
    int first = 1;
    if (argc > 2 && std::strcmp(argv[1], "--extent") == 0) {
        std::sscanf(argv[2], "%ux%u", &width, &height);
        first = 3;
    }
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "qs_virtual_pointer: no Wayland compositor\n");
        return 1;
    }
    wl_registry_add_listener(wl_display_get_registry(display), &kRegistry, nullptr);
    wl_display_roundtrip(display);
    if (g_seat == nullptr || g_manager == nullptr) {
        std::fprintf(stderr, "qs_virtual_pointer: the compositor offers no virtual pointer\n");
        return 1;
    }
    Hand hand{display, zwlr_virtual_pointer_manager_v1_create_virtual_pointer(g_manager, g_seat), width, height};
    wl_display_roundtrip(display);
    if (first < argc) {
        for (int i = first; i < argc; ++i) {
            if (!hand.run(argv[i])) {
                return 1;
            }
        }
        return 0;
    }
    std::string line;
    while (std::getline(std::cin, line)) {
        if (!hand.run(line)) {
            return 1;
        }
        std::printf("done\n");
        std::fflush(stdout);
    }
    return 0;
}
