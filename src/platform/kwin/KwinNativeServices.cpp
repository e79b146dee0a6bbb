#include "platform/kwin/KwinNativeServices.h"

#include "platform/freedesktop/DesktopShell.h"
#include "platform/kwin/KwinBus.h"
#include "platform/kwin/KwinDesktop.h"
#include "platform/kwin/KwinFakeInput.h"
#include "platform/kwin/KwinHookLibrary.h"
#include "platform/kwin/KwinKeySender.h"
#include "platform/wayland/WaylandServices.h"

#include <QDBusConnection>

#include <optional>

namespace qs::kwin {

namespace {

class KwinNativeServices final : public NativeServices {
public:
    explicit KwinNativeServices(ShellDialogs& dialogs)
        : m_hook(m_bus, m_input), m_desktop(m_bus), m_keys(m_input), m_dialogs(dialogs) {}

    Desktop& desktop() override { return m_desktop; }
    KeySender& keys() override { return m_keys; }
    EscapeWatch& escapeWatch() override { return m_escape; }
    Shell& shell() override {
        return m_shell ? *m_shell
                       : m_shell.emplace(QDBusConnection::systemBus(), QDBusConnection::sessionBus(), m_dialogs);
    }
    HookLibrary& hook() override { return m_hook; }
    void setOwnWindows(std::vector<WindowId> ids) override { m_desktop.setOwnWindows(std::move(ids)); }
    TrayHosts* trayHosts() override { return &m_trayHosts; }
    // The capture's bus name refuses a second capture in the session.
    bool captureRefusesSecondStart() const override { return true; }

private:
    KwinBus m_bus;
    KwinFakeInput m_input;
    KwinHookLibrary m_hook;
    KwinDesktop m_desktop;
    KwinKeySender m_keys;
    ShellDialogs& m_dialogs;
    wayland::NoEscapeWatch m_escape;
    std::optional<freedesktop::DesktopShell> m_shell;
    wayland::StatusNotifierHosts m_trayHosts;
};

} // namespace

std::unique_ptr<NativeServices> MakeKwinServices(ShellDialogs& dialogs) {
    return std::make_unique<KwinNativeServices>(dialogs);
}

} // namespace qs::kwin
