#pragma once

namespace qs::freedesktop {

// Whether a Status Notifier host (KDE's panel, xfce4-panel) holds the notification area on the
// session bus; Qt then hands it the icon instead of embedding one. False without a session bus.
bool StatusNotifierHostPresent();

} // namespace qs::freedesktop
