// The back-end of the session the program starts in: sway's on sway, KWin's on KDE Plasma's
// Wayland session, GNOME's on GNOME, the X11 one on X11 and, for the windows of Xwayland, on
// every other Wayland desktop.
#include "platform/NativeServices.h"

#include "platform/gnome/GnomeNativeServices.h"
#include "platform/kwin/KwinNativeServices.h"
#include "platform/sway/SwayNativeServices.h"
#include "platform/wayland/Session.h"
#include "platform/x11/X11NativeServices.h"

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QWindow>

namespace qs {

namespace {

wayland::SessionKind session() {
    static const wayland::SessionKind kind = wayland::DetectSession(wayland::CurrentSessionEnvironment());
    return kind;
}

// The desktop whose back-end shows the program's windows as native Wayland windows, as the user
// calls it; none where the X11 back-end serves (X11, or Xwayland on the other Wayland desktops).
const char* waylandDesktop() {
    switch (session()) {
    case wayland::SessionKind::Sway:
        return "sway";
    case wayland::SessionKind::Gnome:
        return "GNOME";
    case wayland::SessionKind::Kwin:
        return "KWin";
    case wayland::SessionKind::X11:
    case wayland::SessionKind::OtherWayland:
        break;
    }
    return nullptr;
}

// Set when the start chose Qt's platform for the desktop's back-end.
bool g_waylandChosen = false;

// sway and KWin draw the frames of Wayland windows themselves (xdg-decoration). Before it learns
// that, Qt's Wayland platform asks its OpenGL buffer integration whether it could draw them, and
// loading that integration brings in the EGL driver: on a machine without a graphics processor
// Mesa with LLVM, over 50 MB resident for a program that paints with QPainter only. With Qt's
// own frames switched off the question is never asked and the windows go on in shared memory.
// GNOME draws no frames: there Qt's frames need the integration, and it stays.
constexpr const char* kNoClientFrames = "QT_WAYLAND_DISABLE_WINDOWDECORATION";

bool compositorDrawsFrames() {
    return session() == wayland::SessionKind::Sway || session() == wayland::SessionKind::Kwin;
}

// Qt reads the setting as it shows its first window; once that window is on screen the setting
// leaves the environment, so that the programs started from here choose for themselves.
class ClientFramesSettingRemoval : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && qobject_cast<QWindow*>(watched) != nullptr) {
            qunsetenv(kNoClientFrames);
            deleteLater();
        }
        return false;
    }
};
bool g_clientFramesOff = false;

} // namespace

Result PrepareNativeDesktop() {
    if (waylandDesktop() == nullptr) {
        return x11::PrepareX11Desktop();
    }
    // The windows as native Wayland windows; a platform the user names still wins (xcb puts them
    // on Xwayland, the capture and the commands stay the desktop's back-end's).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "wayland");
        g_waylandChosen = true;
    }
    if (compositorDrawsFrames() && !qEnvironmentVariableIsSet(kNoClientFrames)) {
        qputenv(kNoClientFrames, "1");
        g_clientFramesOff = true;
    }
    return Result::Ok();
}

Result CheckNativeDesktop() {
    const char* desktop = waylandDesktop();
    if (desktop == nullptr) {
        return x11::CheckX11Desktop();
    }
    if (g_waylandChosen) {
        // Programs started from here choose for themselves, as from the user's own shell.
        qunsetenv("QT_QPA_PLATFORM");
    }
    if (g_clientFramesOff) {
        qApp->installEventFilter(new ClientFramesSettingRemoval(qApp));
    }
    if (QGuiApplication::platformName() == QLatin1String("offscreen") ||
        QGuiApplication::platformName() == QLatin1String("minimal")) {
        return Result::Failed("la plate-forme Qt \"" + QGuiApplication::platformName().toStdString() +
                              "\" ne montre aucune fenêtre ; sous " + desktop +
                              " Quillstorm utilise \"wayland\" ou \"xcb\".");
    }
    return Result::Ok();
}

std::unique_ptr<NativeServices> MakeNativeServices(const std::filesystem::path& captureLibrary, ShellDialogs& dialogs) {
    switch (session()) {
    case wayland::SessionKind::Sway:
        return sway::MakeSwayServices(dialogs);
    case wayland::SessionKind::Gnome:
        return gnome::MakeGnomeServices(captureLibrary, dialogs);
    case wayland::SessionKind::Kwin:
        return kwin::MakeKwinServices(dialogs);
    case wayland::SessionKind::X11:
    case wayland::SessionKind::OtherWayland:
        break;
    }
    return x11::MakeX11Services(captureLibrary, dialogs);
}

std::string NativeSessionNotice(bool kernelCaptureInUse) {
    switch (session()) {
    // The extension's commands and typing are missed even while the kernel sees the strokes.
    case wayland::SessionKind::Gnome:
        return gnome::GnomeSessionNotice();
    case wayland::SessionKind::OtherWayland:
        return kernelCaptureInUse ? std::string() : wayland::kOtherWaylandNotice;
    case wayland::SessionKind::X11:
    case wayland::SessionKind::Sway:
    case wayland::SessionKind::Kwin:
        break;
    }
    return {};
}

} // namespace qs
