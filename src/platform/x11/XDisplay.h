#pragma once

// Private to the X11 back-end: a display connection of its own and the property helpers the
// window commands share. Included by the back-end's sources only.
#include "platform/Geometry.h"

#include <X11/Xlib.h>

#include <optional>
#include <string>
#include <vector>

namespace qs::x11 {

// A connection to DISPLAY on which X errors are harmless: a window that vanished between two
// calls must not end the program, as Xlib's default handler would.
class XDisplay {
public:
    // Own: a connection of its own, for a user that reads events. SharedForRequests: one
    // connection for every such user of the user-interface thread that only makes requests
    // (windows, keys), opened by the first and closed with the last.
    enum class Connection { Own, SharedForRequests };

    explicit XDisplay(Connection connection = Connection::Own);
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    Display* get() const { return m_display; }
    explicit operator bool() const { return m_display != nullptr; }
    Window root() const;
    Atom atom(const char* name) const;

    // A 32-bit-format property as a list of values; empty when absent.
    std::vector<unsigned long> cardinals(Window w, const char* name, Atom type = AnyPropertyType) const;
    bool hasProperty(Window w, const char* name) const;
    // The client window (the one with WM_STATE) inside a window-manager frame or a top-level
    // window, breadth first; 0 when there is none.
    Window clientIn(Window top) const;
    // Where the pointer is, in screen pixels, and the child of w it is over (0 when none);
    // nothing when the server does not answer or the pointer is on another screen.
    struct Pointer {
        ScreenPoint at;
        Window child = 0;
    };
    std::optional<Pointer> pointer(Window w) const;
    std::optional<Pointer> pointer() const { return pointer(root()); }
    // A client message to the root window, as the window manager expects EWMH requests.
    void sendToRoot(Window w, const char* message, long l0, long l1 = 0, long l2 = 0, long l3 = 0, long l4 = 0) const;

private:
    Display* m_display = nullptr;
    bool m_shared = false;
};

} // namespace qs::x11
