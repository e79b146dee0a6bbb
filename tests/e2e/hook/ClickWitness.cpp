// A plain X client standing for "the application under the pointer": it prints the right
// button events it receives. With --grab [BUTTON] it instead holds that button (the right one by
// default) on the root window, like another gesture tool would. With --unmanaged its window is override-redirect:
// the window manager then puts no click-to-focus grab of its own in front of it, and that grab
// loses input that follows a release without a pause even when nothing else is running. With
// --fullscreen it asks the window manager for a fullscreen window.
//   mapped <x> <y> <w> <h> | press <button> <x> <y> | release <button> | motion <x> <y> | grabbed
// (places on the screen)
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

int main(int argc, char* argv[]) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "witness: no X display\n");
        return 1;
    }
    setvbuf(stdout, nullptr, _IOLBF, 0);
    const Window root = DefaultRootWindow(display);
    if (argc > 1 && std::strcmp(argv[1], "--grab") == 0) {
        const unsigned button = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : Button3;
        XGrabButton(display, button, AnyModifier, root, False, ButtonPressMask | ButtonReleaseMask, GrabModeAsync,
                    GrabModeAsync, None, None);
        XSync(display, False);
        std::printf("grabbed\n");
        for (;;) {
            XEvent event;
            XNextEvent(display, &event);
        }
    }
    XSetWindowAttributes attributes{};
    attributes.background_pixel = WhitePixel(display, DefaultScreen(display));
    attributes.event_mask = ButtonPressMask | ButtonReleaseMask | ButtonMotionMask | StructureNotifyMask;
    attributes.override_redirect = argc > 1 && std::strcmp(argv[1], "--unmanaged") == 0 ? True : False;
    const Window window = XCreateWindow(display, root, 100, 100, 400, 300, 0, CopyFromParent, InputOutput,
                                        CopyFromParent, CWBackPixel | CWEventMask | CWOverrideRedirect, &attributes);
    XStoreName(display, window, "qs-click-witness");
    if (argc > 1 && std::strcmp(argv[1], "--fullscreen") == 0) {
        // Asked for before mapping: the window manager maps it fullscreen.
        Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
        XChangeProperty(display, window, XInternAtom(display, "_NET_WM_STATE", False), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&fullscreen), 1);
    }
    // A class, as every application has, for the desktop tests that pick windows by it.
    char instanceName[] = "qs-click-witness";
    char className[] = "QsClickWitness";
    XClassHint hint{instanceName, className};
    XSetClassHint(display, window, &hint);
    XMapWindow(display, window);
    bool mapped = false;
    for (;;) {
        // A window manager that is still starting may miss the request: ask again until mapped.
        pollfd ready{ConnectionNumber(display), POLLIN, 0};
        if (!mapped && XPending(display) == 0 && poll(&ready, 1, 500) == 0) {
            XMapWindow(display, window);
            XFlush(display);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        switch (event.type) {
        case MapNotify: {
            if (mapped) {
                break;
            }
            mapped = true;
            int x = 0;
            int y = 0;
            Window child = 0;
            XWindowAttributes wa{};
            XGetWindowAttributes(display, window, &wa);
            XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child);
            std::printf("mapped %d %d %d %d\n", x, y, wa.width, wa.height);
            break;
        }
        case ButtonPress:
            std::printf("press %u %d %d\n", event.xbutton.button, event.xbutton.x_root, event.xbutton.y_root);
            break;
        case ButtonRelease:
            std::printf("release %u\n", event.xbutton.button);
            break;
        case MotionNotify:
            std::printf("motion %d %d\n", event.xmotion.x_root, event.xmotion.y_root);
            break;
        default:
            break;
        }
    }
}
