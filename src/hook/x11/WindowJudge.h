#pragma once

#include <string>
#include <vector>

#include <X11/Xlib.h>

namespace qs::hook {

// Whether a press over a top-level window belongs to that window rather than to the gestures:
// its class is excluded, or it is fullscreen and those are left alone. Shared by the capture,
// which hands such presses on, and the program's trail, which must not draw over them. Plain
// Xlib on the caller's connection.
class WindowJudge {
public:
    explicit WindowJudge(Display* display);

    // frame: the child of the root window under the pointer (None: the bare desktop, never left
    // alone). A window manager's frame is looked through to the application's window.
    bool leftAlone(Window frame, const std::vector<std::string>& excludedClasses, bool fullscreen) const;

private:
    Window clientOf(Window frame) const;
    bool isFullscreen(Window client) const;

    Display* m_display;
    Window m_root;
    Atom m_wmState;
    Atom m_netWmState;
    Atom m_fullscreen;
};

} // namespace qs::hook
