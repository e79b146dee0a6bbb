#pragma once

namespace qs {

// The desktop's hosts for notification-area icons. The toolkit chooses how it hands an icon over
// (to a Status Notifier host on the session bus, or as a window for an embedding tray) once per
// run, from the hosts there when its first icon is made: the program makes its icon only once a
// host is there, and checks afterwards which way the icon went.
class TrayHosts {
public:
    virtual ~TrayHosts() = default;
    // A Status Notifier host (KDE's panel, xfce4-panel, GNOME's extension): it draws the icon
    // itself and opens the icon's menu on a right click, which it does not report.
    virtual bool statusNotifierHost() const = 0;
    // A tray that embeds icon windows and reports every click to them.
    virtual bool embeddingTray() const = 0;
    // The desktop's Status Notifier watcher lists this program's item: its icon went to such a
    // host. The toolkit registers the item without waiting for the answer: ask a moment later.
    virtual bool ownItemRegistered() const = 0;
};

} // namespace qs
