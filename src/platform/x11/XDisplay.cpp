#include "platform/x11/XDisplay.h"

#include "platform/x11/XServer.h"

#include <X11/Xatom.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <deque>
#include <mutex>
#include <vector>

namespace qs::x11 {
namespace {

// Xlib's error handler is process-wide and the capture library keeps its own. Errors on our
// connections are harmless (a window vanished between two calls); everything else goes on to
// the handler that was there before, so no other connection loses its error reports.
std::mutex g_ownersMutex;
std::vector<Display*> g_owners;
XErrorHandler g_previous = nullptr;
std::mutex g_sharedMutex;

int onXError(Display* display, XErrorEvent* event) {
    {
        const std::lock_guard lock(g_ownersMutex);
        if (std::find(g_owners.begin(), g_owners.end(), display) != g_owners.end()) {
            return 0;
        }
    }
    return g_previous != nullptr ? g_previous(display, event) : 0;
}

Display* openOwned() {
    static std::once_flag handlerSet;
    std::call_once(handlerSet, [] { g_previous = XSetErrorHandler(onXError); });
    Display* d = XOpenDisplay(nullptr);
    if (d != nullptr) {
        const std::lock_guard lock(g_ownersMutex);
        g_owners.push_back(d);
    }
    return d;
}

void closeOwned(Display* d) {
    {
        const std::lock_guard lock(g_ownersMutex);
        g_owners.erase(std::remove(g_owners.begin(), g_owners.end(), d), g_owners.end());
    }
    XCloseDisplay(d);
}

// The shared connection and how many hold it.
Display* g_shared = nullptr;
int g_sharedUsers = 0;

} // namespace

XDisplay::XDisplay(Connection connection) : m_shared(connection == Connection::SharedForRequests) {
    if (!m_shared) {
        m_display = openOwned();
        return;
    }
    const std::lock_guard lock(g_sharedMutex);
    if (g_shared == nullptr) {
        g_shared = openOwned();
    }
    m_display = g_shared;
    g_sharedUsers += m_display != nullptr ? 1 : 0;
}

XDisplay::~XDisplay() {
    if (m_display == nullptr) {
        return;
    }
    if (!m_shared) {
        closeOwned(m_display);
        return;
    }
    const std::lock_guard lock(g_sharedMutex);
    if (--g_sharedUsers == 0) {
        closeOwned(g_shared);
        g_shared = nullptr;
    }
}

Window XDisplay::root() const {
    return m_display != nullptr ? DefaultRootWindow(m_display) : 0;
}

Atom XDisplay::atom(const char* name) const {
    return XInternAtom(m_display, name, False);
}

std::vector<unsigned long> XDisplay::cardinals(Window w, const char* name, Atom type) const {
    std::vector<unsigned long> out;
    if (m_display == nullptr || w == 0) {
        return out;
    }
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(m_display, w, atom(name), 0, 4096, False, type, &actualType, &format, &count, &after,
                           &data) == Success &&
        data != nullptr) {
        if (format == 32) {
            // Xlib hands 32-bit properties back as an array of long.
            const auto* values = reinterpret_cast<const unsigned long*>(data);
            out.assign(values, values + count);
        }
        XFree(data);
    }
    return out;
}

bool XDisplay::hasProperty(Window w, const char* name) const {
    if (m_display == nullptr || w == 0) {
        return false;
    }
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(m_display, w, atom(name), 0, 0, False, AnyPropertyType, &actualType, &format,
                                          &count, &after, &data);
    if (data != nullptr) {
        XFree(data);
    }
    return status == Success && actualType != None;
}

void XDisplay::sendToRoot(Window w, const char* message, long l0, long l1, long l2, long l3, long l4) const {
    if (m_display == nullptr) {
        return;
    }
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = w;
    ev.xclient.message_type = atom(message);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = l0;
    ev.xclient.data.l[1] = l1;
    ev.xclient.data.l[2] = l2;
    ev.xclient.data.l[3] = l3;
    ev.xclient.data.l[4] = l4;
    XSendEvent(m_display, root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
    XFlush(m_display);
}

bool XServerReachable() {
    // The connection set-up alone answers it: Xlib would ask for its extensions on top.
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const bool reached = xcb_connection_has_error(c) == 0;
    xcb_disconnect(c);
    return reached;
}

std::optional<XDisplay::Pointer> XDisplay::pointer(Window w) const {
    if (m_display == nullptr) {
        return std::nullopt;
    }
    Window rootReturn = 0;
    Window child = 0;
    int rx = 0;
    int ry = 0;
    int wx = 0;
    int wy = 0;
    unsigned int mask = 0;
    if (XQueryPointer(m_display, w, &rootReturn, &child, &rx, &ry, &wx, &wy, &mask) == 0) {
        return std::nullopt;
    }
    return Pointer{{rx, ry}, child};
}

Window XDisplay::clientIn(Window top) const {
    constexpr int kMaxSearchDepth = 8;
    std::deque<std::pair<Window, int>> queue{{top, 0}};
    while (!queue.empty()) {
        const auto [w, depth] = queue.front();
        queue.pop_front();
        if (hasProperty(w, "WM_STATE")) {
            return w;
        }
        if (depth >= kMaxSearchDepth) {
            continue;
        }
        Window rootReturn = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(m_display, w, &rootReturn, &parent, &children, &count) != 0 && children != nullptr) {
            for (unsigned int i = count; i > 0; --i) {
                queue.emplace_back(children[i - 1], depth + 1);
            }
            XFree(children);
        }
    }
    return 0;
}

} // namespace qs::x11
