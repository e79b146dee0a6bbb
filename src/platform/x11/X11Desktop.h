#pragma once

#include "platform/Desktop.h"

#include <memory>
#include <vector>

namespace qs::x11 {

// The windows of an X11 desktop through the window manager's EWMH interface. A window here is a
// client window (the one carrying WM_STATE), so a point on a title bar finds its window too.
// Without an X server every call does nothing and arranging reports why.
class X11Desktop : public Desktop {
public:
    X11Desktop();
    ~X11Desktop() override;

    // Windows of this program, left alone by cascade and tile (windows of this process are
    // recognised by their _NET_WM_PID as well).
    void setOwnWindows(std::vector<WindowId> ids);

    ScreenPoint cursorPos() override;
    WindowId windowAt(ScreenPoint p) override;
    WindowId windowAtPointer() override;
    WindowId parentOf(WindowId w) override;
    ShowState showState(WindowId w) override;
    std::string applicationAmong(ScreenPoint p, const std::vector<std::string>& names) override;
    bool ownWindowHasKeys() override;
    void showWindow(WindowId w, ShowState state) override;

    Result showDesktop(bool show) override;
    Result cascade() override;
    Result tile(bool horizontal) override;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace qs::x11
