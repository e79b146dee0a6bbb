#pragma once

#include <string>

namespace qs::wayland {

// The kind of desktop session the program runs in, which chooses the platform back-end.
enum class SessionKind {
    X11,
    // Wayland, with a back-end of its own:
    Sway,
    // Wayland, KDE Plasma (KWin), with a back-end of its own.
    Kwin,
    // Wayland, GNOME: the program's extension of GNOME Shell (GNOME on X11 is an X11 session).
    Gnome,
    // Any other Wayland compositor: the X11 back-end on Xwayland, strokes over X11 windows only.
    OtherWayland,
};

// What the session tells through its environment.
struct SessionEnvironment {
    std::string sessionType;    // XDG_SESSION_TYPE
    std::string waylandDisplay; // WAYLAND_DISPLAY
    std::string swaySocket;     // SWAYSOCK
    std::string currentDesktop; // XDG_CURRENT_DESKTOP, desktop names separated by ':'
};

SessionEnvironment CurrentSessionEnvironment();
// Wayland when XDG_SESSION_TYPE says so or WAYLAND_DISPLAY is set (a login manager may call a
// Wayland session "x11" or nothing); sway when its socket is named, KWin when the desktop is KDE,
// GNOME when it is GNOME (a variant such as "ubuntu:GNOME" names it too).
SessionKind DetectSession(const SessionEnvironment& environment);

// The one-time notice on a Wayland session without a back-end of its own: what works and why.
inline constexpr const char* kOtherWaylandNotice =
    "Session Wayland sans prise en charge de ce bureau : Quillstorm ne voit les gestes qu'au-dessus des "
    "fenêtres X11 (Xwayland), car ce compositeur ne laisse aucun programme suivre le pointeur au-dessus "
    "des autres fenêtres. Sous sway, tout fonctionne.";

} // namespace qs::wayland
