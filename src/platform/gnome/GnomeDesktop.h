#pragma once

#include "platform/Desktop.h"
#include "platform/common/Arrangement.h"
#include "platform/gnome/ShellExtension.h"

#include <vector>

namespace qs::gnome {

// The windows of a GNOME session through the Quillstorm extension of GNOME Shell. A window is the
// Shell's own window id. Without the extension every call does nothing and arranging reports why.
class GnomeDesktop final : public Desktop {
public:
    explicit GnomeDesktop(ShellExtension& shell);

    ScreenPoint cursorPos() override;
    WindowId windowAt(ScreenPoint p) override;
    WindowId parentOf(WindowId) override { return 0; }
    ShowState showState(WindowId w) override;
    void showWindow(WindowId w, ShowState state) override;
    bool closeWindow(WindowId w) override;
    Result showDesktop(bool show) override;
    Result cascade() override;
    Result tile(bool horizontal) override;

    // The program's own windows: the first stands for every window of this process, which the
    // Shell knows only by its process id.
    void setOwnWindows(std::vector<WindowId> ids) { m_own = std::move(ids); }

private:
    Result arrange(Layout layout);

    ShellExtension& m_shell;
    std::vector<WindowId> m_own;
};

} // namespace qs::gnome
