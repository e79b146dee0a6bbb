// The back-end of the session the program starts in: sway's on sway, the X11 one on X11 and, for
// the windows of Xwayland, on every other Wayland desktop.
#include "platform/NativeServices.h"

#include "platform/sway/SwayNativeServices.h"
#include "platform/wayland/Session.h"
#include "platform/x11/X11NativeServices.h"

#include <QGuiApplication>

namespace qs {

namespace {

wayland::SessionKind session() {
    static const wayland::SessionKind kind = wayland::DetectSession(wayland::CurrentSessionEnvironment());
    return kind;
}

// Set when the start chose Qt's platform for sway.
bool g_waylandChosen = false;

} // namespace

Result PrepareNativeDesktop() {
    if (session() != wayland::SessionKind::Sway) {
        return x11::PrepareX11Desktop();
    }
    // The windows as native Wayland windows; a platform the user names still wins (xcb puts them
    // on Xwayland, the capture and the commands stay sway's).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "wayland");
        g_waylandChosen = true;
    }
    return Result::Ok();
}

Result CheckNativeDesktop() {
    if (session() != wayland::SessionKind::Sway) {
        return x11::CheckX11Desktop();
    }
    if (g_waylandChosen) {
        // Programs started from here choose for themselves, as from the user's own shell.
        qunsetenv("QT_QPA_PLATFORM");
    }
    if (QGuiApplication::platformName() == QLatin1String("offscreen") ||
        QGuiApplication::platformName() == QLatin1String("minimal")) {
        return Result::Failed("la plate-forme Qt \"" + QGuiApplication::platformName().toStdString() +
                              "\" ne montre aucune fenêtre ; sous sway Quillstorm utilise \"wayland\" ou \"xcb\".");
    }
    return Result::Ok();
}

std::unique_ptr<NativeServices> MakeNativeServices(const std::filesystem::path& captureLibrary, ShellDialogs& dialogs) {
    if (session() == wayland::SessionKind::Sway) {
        return sway::MakeSwayServices(dialogs);
    }
    return x11::MakeX11Services(captureLibrary, dialogs);
}

std::string NativeSessionNotice() {
    switch (session()) {
    case wayland::SessionKind::Kwin:
    case wayland::SessionKind::OtherWayland:
        return wayland::kOtherWaylandNotice;
    case wayland::SessionKind::X11:
    case wayland::SessionKind::Sway:
        break;
    }
    return {};
}

} // namespace qs
