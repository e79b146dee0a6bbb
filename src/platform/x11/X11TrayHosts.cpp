#include "platform/x11/X11TrayHosts.h"

#include "platform/freedesktop/StatusNotifier.h"
#include "platform/x11/XDisplay.h"

#include <string>

namespace qs::x11 {

X11TrayHosts::X11TrayHosts() : m_x(std::make_unique<XDisplay>(XDisplay::Connection::SharedForRequests)) {}

X11TrayHosts::~X11TrayHosts() = default;

bool X11TrayHosts::statusNotifierHost() const {
    return freedesktop::StatusNotifierHostPresent();
}

bool X11TrayHosts::embeddingTray() const {
    if (!*m_x) {
        return false;
    }
    const std::string selection = "_NET_SYSTEM_TRAY_S" + std::to_string(DefaultScreen(m_x->get()));
    return XGetSelectionOwner(m_x->get(), m_x->atom(selection.c_str())) != None;
}

bool X11TrayHosts::ownItemRegistered() const {
    return freedesktop::OwnStatusNotifierItemRegistered();
}

} // namespace qs::x11
