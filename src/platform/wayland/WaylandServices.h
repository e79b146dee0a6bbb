#pragma once

#include "platform/EscapeWatch.h"
#include "platform/TrayHosts.h"
#include "platform/freedesktop/StatusNotifier.h"

namespace qs::wayland {

// No Wayland compositor tells a program about keys meant for other windows.
class NoEscapeWatch final : public EscapeWatch {
public:
    bool watch() override { return false; }
    bool pressed() override { return false; }
    void unwatch() override {}
};

// A Wayland desktop's tray is a Status Notifier host (swaybar, waybar, a GNOME Shell extension of
// the user's) or none: nothing on Wayland embeds icon windows.
class StatusNotifierHosts final : public TrayHosts {
public:
    bool statusNotifierHost() const override { return freedesktop::StatusNotifierHostPresent(); }
    bool embeddingTray() const override { return false; }
    bool ownItemRegistered() const override { return freedesktop::OwnStatusNotifierItemRegistered(); }
};

} // namespace qs::wayland
