#include "platform/x11/X11NativeServices.h"

#include "platform/evdev/KernelCapture.h"
#include "platform/evdev/SessionNeed.h"
#include "platform/freedesktop/DesktopShell.h"
#include "platform/x11/X11Desktop.h"
#include "platform/x11/X11EscapeWatch.h"
#include "platform/x11/X11HookLibrary.h"
#include "platform/x11/X11KeySender.h"
#include "platform/x11/X11TrayHosts.h"
#include "platform/x11/XServer.h"

#include <QCursor>
#include <QDBusConnection>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

#include <cstdio>
#include <optional>

namespace qs {
namespace {

// An X11 desktop: windows and keys through X, the capture library's notices through Qt's own X
// connection, the shell services of a freedesktop.org system.
class X11NativeServices final : public NativeServices {
public:
    X11NativeServices(const QString& captureLibrary, ShellDialogs& dialogs)
        : m_hook(captureLibrary), m_captureLibrary(captureLibrary), m_dialogs(dialogs),
          m_blind(DesktopCaptureBlindHere()) {}

    // Built when first asked for: the capture comes first, and these connect to the X server and
    // the buses.
    Desktop& desktop() override { return m_desktop ? *m_desktop : m_desktop.emplace(); }
    KeySender& keys() override { return m_keys ? *m_keys : m_keys.emplace(); }
    EscapeWatch& escapeWatch() override { return m_escape; }
    Shell& shell() override {
        return m_shell ? *m_shell
                       : m_shell.emplace(QDBusConnection::systemBus(), QDBusConnection::sessionBus(), m_dialogs);
    }
    HookLibrary& hook() override { return m_hook; }
    void setOwnWindows(std::vector<WindowId> ids) override {
        desktop();
        m_desktop->setOwnWindows(std::move(ids));
    }
    TrayHosts* trayHosts() override { return m_trayHosts ? &*m_trayHosts : &m_trayHosts.emplace(); }
    // The capture library takes the button on a screen only once.
    bool captureRefusesSecondStart() const override { return true; }
    HookLibrary* kernelCapture() override;
    bool desktopCaptureBlind() const override { return m_blind; }

private:
    x11::X11HookLibrary m_hook;
    QString m_captureLibrary;
    ShellDialogs& m_dialogs;
    // Read once: the session does not change under a running program.
    bool m_blind;
    std::optional<KernelCapture> m_kernel;
    std::optional<x11::X11Desktop> m_desktop;
    std::optional<x11::X11KeySender> m_keys;
    x11::X11EscapeWatch m_escape;
    std::optional<freedesktop::DesktopShell> m_shell;
    std::optional<x11::X11TrayHosts> m_trayHosts;
};

HookLibrary* X11NativeServices::kernelCapture() {
    if (m_kernel) {
        return &*m_kernel;
    }
    // quillstorm-evdev is installed beside the capture library; tests name another program.
    const QString program = qEnvironmentVariable(
        "QS_KERNEL_CAPTURE", QFileInfo(m_captureLibrary).dir().filePath(QStringLiteral("quillstorm-evdev")));
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QPoint centre = screen != nullptr ? screen->geometry().center() : QPoint();
    // The X pointer is where the hand is only when X sees every window; under a Wayland
    // compositor it stays where it last left an X window, so a stroke keeps only its shape.
    KernelCapture::PointerNow pointerNow;
    if (qEnvironmentVariable("XDG_SESSION_TYPE").compare(QLatin1String("wayland"), Qt::CaseInsensitive) != 0) {
        pointerNow = [] { return std::optional<HookPoint>(HookPoint{QCursor::pos().x(), QCursor::pos().y()}); };
    }
    return &m_kernel.emplace(program, std::move(pointerNow), HookPoint{centre.x(), centre.y()});
}

} // namespace

namespace {

// Set when the start chose the platform itself. Qt then tries X first and falls back to a
// platform without a screen, which CheckNativeDesktop turns down with the reason: one connection
// attempt, Qt's own, where a probe beforehand would cost a whole connection set-up more before
// the capture can start.
bool g_platformChosen = false;
QtMessageHandler g_previousHandler = nullptr;

// Qt's own English lines about the failed attempt: the program says it in its own words.
void quietFailedAttempt(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg && context.category != nullptr &&
        (qstrcmp(context.category, "qt.qpa.xcb") == 0 || qstrcmp(context.category, "qt.qpa.plugin") == 0)) {
        return;
    }
    if (g_previousHandler != nullptr) {
        g_previousHandler(type, context, message);
    } else {
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    }
}

Result noServer() {
    return Result::Failed("aucun serveur X joignable (DISPLAY=" + qEnvironmentVariable("DISPLAY").toStdString() +
                          "). Quillstorm a besoin d'un bureau X11.");
}

} // namespace

Result x11::PrepareX11Desktop() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "xcb;offscreen");
        g_platformChosen = true;
        g_previousHandler = qInstallMessageHandler(quietFailedAttempt);
        return Result::Ok();
    }
    if (qgetenv("QT_QPA_PLATFORM") == "xcb" && !x11::XServerReachable()) {
        return noServer();
    }
    return Result::Ok();
}

Result x11::CheckX11Desktop() {
    if (g_platformChosen) {
        qInstallMessageHandler(g_previousHandler);
        // Programs started from here get the platform of a user's desktop, as before.
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        if (g_platformChosen) {
            // Only now, on the way out, is the server asked whether it is there at all.
            if (!x11::XServerReachable()) {
                return noServer();
            }
            return Result::Failed(
                "la plate-forme Qt \"xcb\" n'a pas pu démarrer alors que le serveur X répond (DISPLAY=" +
                qEnvironmentVariable("DISPLAY").toStdString() + ") ; QT_DEBUG_PLUGINS=1 en donne la raison.");
        }
        return Result::Failed("la plate-forme Qt \"" + QGuiApplication::platformName().toStdString() +
                              "\" n'est pas prise en charge; Quillstorm a besoin d'un bureau X11 (plate-forme xcb).");
    }
    return Result::Ok();
}

std::unique_ptr<NativeServices> x11::MakeX11Services(const std::filesystem::path& captureLibrary,
                                                     ShellDialogs& dialogs) {
    return std::make_unique<X11NativeServices>(QString::fromStdString(captureLibrary.string()), dialogs);
}

} // namespace qs
