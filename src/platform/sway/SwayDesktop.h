#pragma once

#include "hook/sway/SwayIpc.h"
#include "platform/Desktop.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QJsonObject;

namespace qs::sway {

// sway's windows through its IPC, with the nearest meaning a tiling compositor has for each
// window command: maximised is fullscreen, minimised is the scratchpad, the desktop is an empty
// workspace, cascade floats the workspace's windows in a staircase, tiling splits the workspace
// one above the other or side by side. A window is its container id. sway tells no one where the
// pointer is: the pointer is where the capture last saw it, else the focused window stands for
// the window under it.
class SwayDesktop final : public Desktop {
public:
    using PointerSource = std::function<std::optional<ScreenPoint>()>;

    explicit SwayDesktop(PointerSource pointer);

    ScreenPoint cursorPos() override;
    WindowId windowAt(ScreenPoint p) override;
    WindowId windowAtPointer() override;
    WindowId parentOf(WindowId) override { return 0; }
    ShowState showState(WindowId w) override;
    void showWindow(WindowId w, ShowState state) override;
    Result showDesktop(bool show) override;
    Result cascade() override;
    Result tile(bool horizontal) override;
    bool closeWindow(WindowId w) override;

    // The program's own windows: the first stands for every window of this process.
    void setOwnWindows(std::vector<WindowId> ids) { m_own = std::move(ids); }

private:
    bool connected();
    std::optional<QJsonObject> tree();
    Result run(const std::string& commands);
    WindowId idOf(std::int64_t pid, std::int64_t id) const;

    PointerSource m_pointer;
    hook::sway::SwayIpc m_ipc;
    std::vector<WindowId> m_own;
    // The workspace the desktop command left.
    std::string m_leftWorkspace;
};

} // namespace qs::sway
