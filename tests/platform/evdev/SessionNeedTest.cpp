#include "platform/evdev/SessionNeed.h"

#include <gtest/gtest.h>

namespace qs {
namespace {

TEST(SessionNeed, OnlyAWaylandSessionWithoutACaptureOfItsOwnIsBlind) {
    const struct {
        const char* name;
        SessionEnvironment session;
        bool blind;
    } rows[] = {
        {"x11Gnome", {"x11", "GNOME", false}, false},
        {"noSessionType", {"", "", false}, false},
        {"tty", {"tty", "", false}, false},
        {"waylandGnome", {"wayland", "GNOME", false}, true},
        {"waylandUbuntu", {"wayland", "ubuntu:GNOME", false}, true},
        {"waylandUnknown", {"wayland", "Hyprland", false}, true},
        {"waylandNothingSaid", {"wayland", "", false}, true},
        {"typeInCapitals", {"Wayland", "XFCE", false}, true},
        {"plasma", {"wayland", "KDE", false}, false},
        {"swaySocket", {"wayland", "", true}, false},
        {"swayInTheList", {"wayland", "sway:wlroots", false}, false},
        {"nameInsideAnother", {"wayland", "swayfx-like", false}, true},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(DesktopCaptureBlind(row.session), row.blind) << row.name;
    }
}

} // namespace
} // namespace qs
