#pragma once

#include "platform/TrayHosts.h"

#include <memory>

namespace qs::x11 {

class XDisplay;

// Status Notifier hosts on the session bus; embedding trays own the X selection the system-tray
// protocol names after the screen.
class X11TrayHosts final : public TrayHosts {
public:
    X11TrayHosts();
    ~X11TrayHosts() override;
    X11TrayHosts(const X11TrayHosts&) = delete;
    X11TrayHosts& operator=(const X11TrayHosts&) = delete;

    bool statusNotifierHost() const override;
    bool embeddingTray() const override;
    bool ownItemRegistered() const override;

private:
    std::unique_ptr<XDisplay> m_x;
};

} // namespace qs::x11
