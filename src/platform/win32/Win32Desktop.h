#pragma once

#include "platform/Desktop.h"

#include <vector>

namespace qs::win32 {

// Windows of the desktop through user32. The desktop-wide commands go first to the shell's
// automation object (IShellDispatch); where it answers E_NOTIMPL or is missing (Wine), they fall
// back on user32: every window minimised one by one (and brought back), and cascade and tiles
// computed by the same arithmetic as on X11, per monitor, applied with SetWindowPos (Wine's
// TileWindows does nothing).
class Win32Desktop : public Desktop {
public:
    Win32Desktop();
    ~Win32Desktop() override;
    Win32Desktop(const Win32Desktop&) = delete;
    Win32Desktop& operator=(const Win32Desktop&) = delete;

    ScreenPoint cursorPos() override;
    WindowId windowAt(ScreenPoint p) override;
    WindowId parentOf(WindowId w) override;
    ShowState showState(WindowId w) override;
    std::string applicationAmong(ScreenPoint p, const std::vector<std::string>& names) override;
    bool ownWindowHasKeys() override;
    void showWindow(WindowId w, ShowState state) override;
    Result showDesktop(bool show) override;
    Result cascade() override;
    Result tile(bool horizontal) override;

private:
    bool m_comStarted = false;
    // The windows the fallback of showDesktop minimised, to bring back in the same order.
    std::vector<WindowId> m_minimised;
};

} // namespace qs::win32
