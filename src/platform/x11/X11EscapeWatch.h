#pragma once

#include "platform/EscapeWatch.h"

#include <memory>

namespace qs::x11 {

// Escape through a passive grab of the key on the root window, held only while watched: the
// user's press comes to this program, whichever window has the focus, and the focused window
// gets neither it nor its release. A press injected through XTest is grabbed alike. The grab
// covers Escape alone, with Shift, and with Caps Lock or Num Lock on; Ctrl and Alt with Escape
// stay the desktop's. Its own connection, read only when asked, on the event loop's thread.
class X11EscapeWatch final : public EscapeWatch {
public:
    X11EscapeWatch();
    ~X11EscapeWatch() override;
    X11EscapeWatch(const X11EscapeWatch&) = delete;
    X11EscapeWatch& operator=(const X11EscapeWatch&) = delete;

    bool watch() override;
    bool pressed() override;
    void unwatch() override;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace qs::x11
