#include "platform/x11/X11EscapeWatch.h"

#include "platform/x11/XDisplay.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <optional>
#include <vector>

namespace qs::x11 {

struct X11EscapeWatch::Impl {
    // Opened at the first watch: most sessions never type a text long enough to need it.
    std::optional<XDisplay> x;
    KeyCode escape = 0;
    std::vector<unsigned int> modifiers;
    bool watching = false;

    bool open() {
        if (!x) {
            x.emplace(XDisplay::Connection::Own);
            if (*x) {
                escape = XKeysymToKeycode(x->get(), XK_Escape);
                unsigned int num = XkbKeysymToModifiers(x->get(), XK_Num_Lock);
                if (num == 0) {
                    num = Mod2Mask;
                }
                // A text may hold Shift across chunks; the locks are whatever the user left on.
                for (const unsigned int shift : {0U, static_cast<unsigned int>(ShiftMask)}) {
                    for (const unsigned int caps : {0U, static_cast<unsigned int>(LockMask)}) {
                        for (const unsigned int numLock : {0U, num}) {
                            modifiers.push_back(shift | caps | numLock);
                        }
                    }
                }
            }
        }
        return *x && escape != 0;
    }

    // Key events left from an earlier watch, or the release of a grabbed press.
    void drop() {
        Display* d = x->get();
        while (XPending(d) > 0) {
            XEvent event;
            XNextEvent(d, &event);
        }
    }
};

X11EscapeWatch::X11EscapeWatch() : m_impl(std::make_unique<Impl>()) {}

X11EscapeWatch::~X11EscapeWatch() {
    unwatch();
}

bool X11EscapeWatch::watch() {
    Impl& d = *m_impl;
    if (d.watching) {
        return true;
    }
    if (!d.open()) {
        return false;
    }
    Display* display = d.x->get();
    for (const unsigned int mods : d.modifiers) {
        XGrabKey(display, d.escape, mods, d.x->root(), False, GrabModeAsync, GrabModeAsync);
    }
    // The grab is in force before the caller's next key goes out on another connection.
    XSync(display, False);
    d.drop();
    d.watching = true;
    return true;
}

bool X11EscapeWatch::pressed() {
    Impl& d = *m_impl;
    if (!d.watching) {
        return false;
    }
    Display* display = d.x->get();
    // An Escape the server has already taken is read before the caller's next chunk goes out;
    // without the round trip it could still be on its way, and the chunk would follow it.
    XSync(display, False);
    bool seen = false;
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        seen = seen || (event.type == KeyPress && event.xkey.keycode == d.escape);
    }
    return seen;
}

void X11EscapeWatch::unwatch() {
    Impl& d = *m_impl;
    if (!d.watching) {
        return;
    }
    d.watching = false;
    Display* display = d.x->get();
    // A press being held keeps its grab until the key comes up: Escape's release stays the
    // program's too.
    for (const unsigned int mods : d.modifiers) {
        XUngrabKey(display, d.escape, mods, d.x->root());
    }
    XSync(display, False);
    d.drop();
}

} // namespace qs::x11
