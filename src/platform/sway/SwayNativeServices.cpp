#include "platform/sway/SwayNativeServices.h"

#include "platform/freedesktop/DesktopShell.h"
#include "platform/sway/SwayDesktop.h"
#include "platform/sway/SwayHookLibrary.h"
#include "platform/sway/SwayKeySender.h"
#include "platform/wayland/WaylandServices.h"

#include <QDBusConnection>

#include <optional>

namespace qs::sway {

namespace {

class SwayNativeServices final : public NativeServices {
public:
    explicit SwayNativeServices(ShellDialogs& dialogs)
        : m_desktop([this] { return m_hook.lastPointer(); }), m_dialogs(dialogs) {}

    Desktop& desktop() override { return m_desktop; }
    KeySender& keys() override { return m_keys ? *m_keys : m_keys.emplace(); }
    EscapeWatch& escapeWatch() override { return m_escape; }
    Shell& shell() override {
        return m_shell ? *m_shell
                       : m_shell.emplace(QDBusConnection::systemBus(), QDBusConnection::sessionBus(), m_dialogs);
    }
    HookLibrary& hook() override { return m_hook; }
    void setOwnWindows(std::vector<WindowId> ids) override { m_desktop.setOwnWindows(std::move(ids)); }
    TrayHosts* trayHosts() override { return &m_trayHosts; }
    // The capture's lock in the session's run folder refuses a second one.
    bool captureRefusesSecondStart() const override { return true; }

private:
    SwayHookLibrary m_hook;
    SwayDesktop m_desktop;
    ShellDialogs& m_dialogs;
    std::optional<SwayKeySender> m_keys;
    wayland::NoEscapeWatch m_escape;
    std::optional<freedesktop::DesktopShell> m_shell;
    wayland::StatusNotifierHosts m_trayHosts;
};

} // namespace

std::unique_ptr<NativeServices> MakeSwayServices(ShellDialogs& dialogs) {
    return std::make_unique<SwayNativeServices>(dialogs);
}

} // namespace qs::sway
