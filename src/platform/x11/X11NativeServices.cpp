#include "platform/NativeServices.h"

#include "platform/freedesktop/DesktopShell.h"
#include "platform/freedesktop/StatusNotifier.h"
#include "platform/x11/X11Desktop.h"
#include "platform/x11/X11EscapeWatch.h"
#include "platform/x11/X11HookLibrary.h"
#include "platform/x11/X11KeySender.h"
#include "platform/x11/XServer.h"

#include <QDBusConnection>
#include <QGuiApplication>

#include <optional>

namespace qs {
namespace {

// An X11 desktop: windows and keys through X, the capture library's notices through Qt's own X
// connection, the shell services of a freedesktop.org system.
class X11NativeServices final : public NativeServices {
public:
    explicit X11NativeServices(const QString& captureLibrary) : m_hook(captureLibrary) {}

    // Built when first asked for: the capture comes first, and these connect to the X server and
    // the buses.
    Desktop& desktop() override { return m_desktop ? *m_desktop : m_desktop.emplace(); }
    KeySender& keys() override { return m_keys ? *m_keys : m_keys.emplace(); }
    EscapeWatch& escapeWatch() override { return m_escape; }
    Shell& shell() override {
        return m_shell ? *m_shell : m_shell.emplace(QDBusConnection::systemBus(), QDBusConnection::sessionBus());
    }
    HookLibrary& hook() override { return m_hook; }
    void setOwnWindows(std::vector<WindowId> ids) override {
        desktop();
        m_desktop->setOwnWindows(std::move(ids));
    }
    bool trayOpensItsOwnMenu() const override { return freedesktop::StatusNotifierHostPresent(); }

private:
    x11::X11HookLibrary m_hook;
    std::optional<x11::X11Desktop> m_desktop;
    std::optional<x11::X11KeySender> m_keys;
    x11::X11EscapeWatch m_escape;
    std::optional<freedesktop::DesktopShell> m_shell;
};

} // namespace

Result PrepareNativeDesktop() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    if (qgetenv("QT_QPA_PLATFORM") == "xcb" && !x11::XServerReachable()) {
        return Result::Failed("aucun serveur X joignable (DISPLAY=" + qEnvironmentVariable("DISPLAY").toStdString() +
                              "). Quillstorm a besoin d'un bureau X11.");
    }
    return Result::Ok();
}

Result CheckNativeDesktop() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        return Result::Failed("la plate-forme Qt \"" + QGuiApplication::platformName().toStdString() +
                              "\" n'est pas prise en charge; Quillstorm a besoin d'un bureau X11 (plate-forme xcb).");
    }
    return Result::Ok();
}

std::unique_ptr<NativeServices> MakeNativeServices(const std::filesystem::path& captureLibrary) {
    return std::make_unique<X11NativeServices>(QString::fromStdString(captureLibrary.string()));
}

} // namespace qs
