// Locks a keyboard group (0 = the first layout of the keymap) and prints the group then active:
//   qs_keyboard_group [GROUP]
#include <X11/XKBlib.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) {
        std::fprintf(stderr, "qs_keyboard_group: no X server\n");
        return 1;
    }
    if (argc > 1) {
        XkbLockGroup(d, XkbUseCoreKbd, static_cast<unsigned int>(std::atoi(argv[1])));
        XSync(d, False);
    }
    XkbStateRec state{};
    XkbGetState(d, XkbUseCoreKbd, &state);
    std::printf("%d\n", state.group);
    XCloseDisplay(d);
    return 0;
}
