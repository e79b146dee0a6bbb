#pragma once

#include "platform/Geometry.h"
#include "platform/Result.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QList>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qs::gnome {

// The Quillstorm extension inside GNOME Shell, on the Shell's own connection to the session bus.
inline constexpr const char* kShellService = "org.gnome.Shell";
inline constexpr const char* kExtensionPath = "/org/quillstorm/Quillstorm/Shell";
inline constexpr const char* kExtensionInterface = "org.quillstorm.Quillstorm.Shell";
inline constexpr const char* kExtensionUuid = "quillstorm@quillstorm.org";

// One user window as the extension lists it: the windows of the workspace in view, in the order
// they were opened.
struct ShellWindow {
    WindowId id = 0;
    std::string appId;
    std::uint32_t pid = 0;
    int showState = 0; // as ShowState
    ScreenRect frame;
    std::string title;
};

struct ShellMonitor {
    ScreenRect area;
    ScreenRect work;
};

// Calls to the extension. Every call waits a short while at most: a Shell that hangs must not
// hold the program. A missing or disabled extension answers nothing; the calls then fail and
// unavailable() says so in French.
class ShellExtension {
public:
    explicit ShellExtension(QDBusConnection bus = QDBusConnection::sessionBus());

    QDBusConnection& bus() { return m_bus; }
    // The extension answers (and is of a version this program speaks).
    bool present();
    // Why the window commands, typing and capture cannot be had, for the user.
    std::string unavailable();

    std::optional<ScreenPoint> pointer();
    struct WindowAt {
        WindowId id = 0;
        std::string appId;
        std::uint32_t pid = 0;
    };
    std::optional<WindowAt> windowAt(ScreenPoint p);
    std::optional<std::vector<ShellWindow>> windows();
    std::optional<std::vector<ShellMonitor>> monitors();
    bool setShowState(WindowId w, int state);
    bool close(WindowId w);
    Result showDesktop(bool show);
    Result moveResize(const std::vector<std::pair<WindowId, ScreenRect>>& frames);
    // Fire and forget, in the order sent: steps of (kind, value) as TypeSteps makes them.
    void type(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& steps);
    // Capture on or off for an X button number; false with why when the extension refused.
    bool setCapture(bool on, int button, std::string* why = nullptr);

private:
    std::optional<QDBusMessage> call(const QString& method, const QList<QVariant>& args = {},
                                     std::string* why = nullptr);

    QDBusConnection m_bus;
};

} // namespace qs::gnome
