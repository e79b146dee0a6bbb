#pragma once

#include <string_view>

namespace qs {

// The session as its environment describes it: XDG_SESSION_TYPE, XDG_CURRENT_DESKTOP (a list
// separated by colons) and whether SWAYSOCK is set.
struct SessionEnvironment {
    std::string_view sessionType;
    std::string_view currentDesktop;
    bool swaySocket = false;
};

// True on a Wayland session whose compositor has no capture of its own in this program: its
// windows' pointer input never reaches an X client, so only the capture below the compositor
// sees strokes drawn over them. sway and KWin have their own; GNOME's Shell extension sees the
// desktop and the panel but not the applications' windows, so it counts as having none.
bool DesktopCaptureBlind(const SessionEnvironment& session);

// The same, read from this process's environment.
bool DesktopCaptureBlindHere();

} // namespace qs
