#include "platform/evdev/SessionNeed.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace qs {

namespace {

bool sameLetters(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

bool listHas(std::string_view list, std::string_view name) {
    while (!list.empty()) {
        const std::size_t colon = list.find(':');
        if (sameLetters(list.substr(0, colon), name)) {
            return true;
        }
        list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
    }
    return false;
}

std::string_view variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string_view(value) : std::string_view();
}

} // namespace

bool DesktopCaptureBlind(const SessionEnvironment& session) {
    if (!sameLetters(session.sessionType, "wayland")) {
        return false;
    }
    const bool ownCapture =
        session.swaySocket || listHas(session.currentDesktop, "sway") || listHas(session.currentDesktop, "KDE");
    return !ownCapture;
}

bool DesktopCaptureBlindHere() {
    const char* sway = std::getenv("SWAYSOCK");
    return DesktopCaptureBlind(
        {variable("XDG_SESSION_TYPE"), variable("XDG_CURRENT_DESKTOP"), sway != nullptr && *sway != '\0'});
}

} // namespace qs
