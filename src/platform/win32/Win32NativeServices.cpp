#include "platform/NativeServices.h"
#include "platform/ShellExtensionSwitch.h"

#include "platform/win32/Win32Desktop.h"
#include "platform/win32/Win32EscapeWatch.h"
#include "platform/win32/Win32HookLibrary.h"
#include "platform/win32/Win32KeySender.h"
#include "platform/win32/Win32SessionEnd.h"
#include "platform/win32/Win32Shell.h"

#include <QGuiApplication>

namespace qs {
namespace {

// A Windows desktop: windows through user32 and the shell's automation object, keys through
// SendInput, the capture library's notices through Qt's own message loop.
class Win32NativeServices final : public NativeServices {
public:
    Win32NativeServices(const QString& captureLibrary, ShellDialogs& dialogs)
        : m_hook(captureLibrary), m_shell(dialogs, m_sessionEnd) {}

    Desktop& desktop() override { return m_desktop; }
    KeySender& keys() override { return m_keys; }
    EscapeWatch& escapeWatch() override { return m_escape; }
    Shell& shell() override { return m_shell; }
    HookLibrary& hook() override { return m_hook; }
    // The program's own windows are left out of every desktop-wide command already.
    void setOwnWindows(std::vector<WindowId>) override {}
    // Quillstorm.dll hooks the mouse of every start that calls it.
    bool captureRefusesSecondStart() const override { return false; }

private:
    win32::Win32HookLibrary m_hook;
    win32::Win32Desktop m_desktop;
    win32::Win32KeySender m_keys;
    win32::Win32EscapeWatch m_escape;
    win32::Win32SessionEnd m_sessionEnd;
    win32::Win32Shell m_shell;
};

} // namespace

Result PrepareNativeDesktop() {
    return Result::Ok();
}

Result CheckNativeDesktop() {
    if (QGuiApplication::platformName() != QLatin1String("windows")) {
        return Result::Failed("la plate-forme Qt \"" + QGuiApplication::platformName().toStdString() +
                              "\" n'est pas prise en charge; Quillstorm a besoin du bureau Windows (plate-forme "
                              "windows).");
    }
    return Result::Ok();
}

std::unique_ptr<NativeServices> MakeNativeServices(const std::filesystem::path& captureLibrary, ShellDialogs& dialogs) {
    return std::make_unique<Win32NativeServices>(QString::fromStdWString(captureLibrary.native()), dialogs);
}

// The Windows desktop is served whole: nothing to tell.
std::string NativeSessionNotice(bool) {
    return {};
}

namespace {

class NoShellExtension final : public ShellExtensionSwitch {
public:
    Result set(bool, std::string&) override {
        return Result::Failed("l'extension de GNOME Shell n'existe que sous GNOME (Linux)");
    }
};

} // namespace

std::unique_ptr<ShellExtensionSwitch> MakeShellExtensionSwitch() {
    return std::make_unique<NoShellExtension>();
}

} // namespace qs
