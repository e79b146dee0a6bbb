#include "platform/wayland/Session.h"

#include <cstdlib>
#include <sstream>

namespace qs::wayland {

namespace {

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

bool namesDesktop(const std::string& desktops, const std::string& wanted) {
    std::istringstream list(desktops);
    std::string name;
    while (std::getline(list, name, ':')) {
        if (name == wanted) {
            return true;
        }
    }
    return false;
}

} // namespace

SessionEnvironment CurrentSessionEnvironment() {
    return {variable("XDG_SESSION_TYPE"), variable("WAYLAND_DISPLAY"), variable("SWAYSOCK"),
            variable("XDG_CURRENT_DESKTOP")};
}

SessionKind DetectSession(const SessionEnvironment& environment) {
    if (environment.sessionType != "wayland" && environment.waylandDisplay.empty()) {
        return SessionKind::X11;
    }
    if (!environment.swaySocket.empty()) {
        return SessionKind::Sway;
    }
    if (namesDesktop(environment.currentDesktop, "KDE")) {
        return SessionKind::Kwin;
    }
    if (namesDesktop(environment.currentDesktop, "GNOME")) {
        return SessionKind::Gnome;
    }
    return SessionKind::OtherWayland;
}

} // namespace qs::wayland
