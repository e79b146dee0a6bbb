#pragma once

namespace qs::freedesktop {

// Whether a Status Notifier host (KDE's panel, xfce4-panel) holds the notification area on the
// session bus; Qt then hands it the icon instead of embedding one. False without a session bus.
bool StatusNotifierHostPresent();

// Whether the session's Status Notifier watcher lists an item of this process (an icon Qt handed
// to such a host).
bool OwnStatusNotifierItemRegistered();

} // namespace qs::freedesktop
