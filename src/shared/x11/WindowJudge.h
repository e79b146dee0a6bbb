#pragma once

#include <array>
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
    // The atoms it reads, in the order Atoms holds them: a caller with atoms of its own interns
    // them all in one round trip and hands these over.
    static constexpr std::array<const char*, 3> kAtomNames = {"WM_STATE", "_NET_WM_STATE", "_NET_WM_STATE_FULLSCREEN"};
    struct Atoms {
        Atom wmState;
        Atom netWmState;
        Atom fullscreen;
    };

    // Interns the atoms itself, in one round trip.
    explicit WindowJudge(Display* display);
    WindowJudge(Display* display, const Atoms& atoms);

    // frame: the child of the root window under the pointer (None: the bare desktop, never left
    // alone). A window manager's frame is looked through to the application's window.
    bool leftAlone(Window frame, const std::vector<std::string>& excludedClasses, bool fullscreen) const;

private:
    Window clientOf(Window frame) const;
    bool isFullscreen(Window client) const;

    Display* m_display;
    Window m_root;
    Atoms m_atoms;
};

} // namespace qs::hook
