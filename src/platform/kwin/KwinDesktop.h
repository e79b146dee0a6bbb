#pragma once

#include "platform/Desktop.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QJsonDocument;

namespace qs::kwin {

class KwinBus;

// KWin's windows through its session-bus interface: small scripts loaded through /Scripting find
// the window under a point and act on one window or on all (they answer over the bus), and KWin's
// own "Show Desktop" shortcut shows the desktop. A window is KWin's internal id, numbered here in
// the order first seen.
class KwinDesktop final : public Desktop {
public:
    explicit KwinDesktop(KwinBus& bus);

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
    std::optional<QJsonDocument> ask(const QString& body);
    WindowId idOf(const QString& uuid, qint64 pid);
    QString uuidOf(WindowId w) const;
    // The topmost shown window at x, y (script expressions); 0 for none.
    WindowId windowAtScript(const QString& x, const QString& y);
    // Runs body with `c` bound to window w; false when w is unknown or KWin did not answer.
    bool onWindow(WindowId w, const QString& body);
    Result arrange(int layout);

    KwinBus& m_bus;
    std::vector<QString> m_uuids;
    std::vector<WindowId> m_own;
    bool m_desktopShown = false;
};

} // namespace qs::kwin
