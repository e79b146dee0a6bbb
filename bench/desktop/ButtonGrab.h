#pragma once

#include <X11/Xlib.h>

namespace qs::bench {

// The passive grab the capture library takes: the right button on the root window, every
// modifier combination without Ctrl, asynchronous.
inline void GrabRightButton(Display* d) {
    constexpr unsigned kAllModifiers =
        ShiftMask | LockMask | ControlMask | Mod1Mask | Mod2Mask | Mod3Mask | Mod4Mask | Mod5Mask;
    const Window root = DefaultRootWindow(d);
    for (unsigned modifiers = 0; modifiers <= kAllModifiers; ++modifiers) {
        if ((modifiers & ControlMask) == 0) {
            XGrabButton(d, Button3, modifiers, root, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                        GrabModeAsync, GrabModeAsync, None, None);
        }
    }
    XSync(d, False);
}

} // namespace qs::bench
