#include "platform/gnome/GnomeNativeServices.h"

#include "platform/evdev/KernelCapture.h"
#include "platform/freedesktop/DesktopShell.h"
#include "platform/gnome/GnomeDesktop.h"
#include "platform/gnome/GnomeHookLibrary.h"
#include "platform/gnome/GnomeKeySender.h"
#include "platform/gnome/ShellExtension.h"
#include "platform/wayland/WaylandServices.h"

#include <QDBusConnection>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

#include <optional>

namespace qs::gnome {
namespace {

class GnomeNativeServices final : public NativeServices {
public:
    GnomeNativeServices(QString captureLibrary, ShellDialogs& dialogs)
        : m_captureLibrary(std::move(captureLibrary)), m_dialogs(dialogs), m_hook(m_shell), m_desktop(m_shell),
          m_keys(m_shell) {}

    Desktop& desktop() override { return m_desktop; }
    KeySender& keys() override { return m_keys; }
    EscapeWatch& escapeWatch() override { return m_escape; }
    Shell& shell() override {
        return m_services ? *m_services
                          : m_services.emplace(QDBusConnection::systemBus(), QDBusConnection::sessionBus(), m_dialogs);
    }
    HookLibrary& hook() override { return m_hook; }
    void setOwnWindows(std::vector<WindowId> ids) override { m_desktop.setOwnWindows(std::move(ids)); }
    TrayHosts* trayHosts() override { return &m_trayHosts; }
    // Every start could ask the extension for the button: a second start asks the first and ends.
    bool captureRefusesSecondStart() const override { return false; }
    // Over other programs' windows GNOME gives the pointer to them first: only the capture below
    // the compositor sees strokes there.
    HookLibrary* kernelCapture() override {
        if (!m_kernel) {
            const QString program = qEnvironmentVariable(
                "QS_KERNEL_CAPTURE", QFileInfo(m_captureLibrary).dir().filePath(QStringLiteral("quillstorm-evdev")));
            const QScreen* screen = QGuiApplication::primaryScreen();
            const QPoint centre = screen != nullptr ? screen->geometry().center() : QPoint();
            // Wayland tells no program where the pointer is: a stroke keeps its shape from the centre.
            m_kernel.emplace(program, KernelCapture::PointerNow(), HookPoint{centre.x(), centre.y()});
        }
        return &*m_kernel;
    }
    bool desktopCaptureBlind() const override { return true; }

private:
    QString m_captureLibrary;
    ShellDialogs& m_dialogs;
    ShellExtension m_shell;
    GnomeHookLibrary m_hook;
    GnomeDesktop m_desktop;
    GnomeKeySender m_keys;
    wayland::NoEscapeWatch m_escape;
    std::optional<freedesktop::DesktopShell> m_services;
    wayland::StatusNotifierHosts m_trayHosts;
    std::optional<KernelCapture> m_kernel;
};

} // namespace

std::unique_ptr<NativeServices> MakeGnomeServices(const std::filesystem::path& captureLibrary, ShellDialogs& dialogs) {
    return std::make_unique<GnomeNativeServices>(QString::fromStdString(captureLibrary.string()), dialogs);
}

std::string GnomeSessionNotice() {
    ShellExtension shell;
    return shell.present() ? std::string() : shell.unavailable();
}

} // namespace qs::gnome
