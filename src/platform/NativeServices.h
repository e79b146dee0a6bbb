#pragma once

#include "platform/Desktop.h"
#include "platform/EscapeWatch.h"
#include "platform/Geometry.h"
#include "platform/HookLibrary.h"
#include "platform/KeySender.h"
#include "platform/Result.h"
#include "platform/Shell.h"
#include "platform/ShellDialogs.h"
#include "platform/TrayHosts.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace qs {

// The desktop services of the system this build is made for, as its back-end makes them. The
// composition root asks for them once, after the application object exists.
class NativeServices {
public:
    virtual ~NativeServices() = default;
    virtual Desktop& desktop() = 0;
    virtual KeySender& keys() = 0;
    // The user's Escape, which stops a text being typed.
    virtual EscapeWatch& escapeWatch() = 0;
    virtual Shell& shell() = 0;
    virtual HookLibrary& hook() = 0;
    // Windows of this program, which the window commands leave alone.
    virtual void setOwnWindows(std::vector<WindowId> ids) = 0;
    // The desktop's hosts for the notification-area icon; null where the toolkit's own answer
    // holds for the whole run (one kind of notification area, always there).
    virtual TrayHosts* trayHosts() { return nullptr; }
    // How a second start of the program is turned away. True where the capture library itself
    // refuses a second capture on a screen that has one: the start takes the capture before
    // anything else and asks the running program afterwards. False where every start's capture
    // would act (a system-wide hook): a second start must ask, and end, before it captures.
    virtual bool captureRefusesSecondStart() const = 0;
    // The capture below the compositor (the mice read through the kernel), which the user may
    // choose instead of hook(); null where this system has none.
    virtual HookLibrary* kernelCapture() { return nullptr; }
    // True where hook() cannot see strokes over other programs' windows (a Wayland session whose
    // compositor this program has no back-end for): only kernelCapture() can then.
    virtual bool desktopCaptureBlind() const { return false; }
};

// Before the application object: chooses the Qt platform the back-end serves unless the user
// named one, and fails with a message for the terminal when that desktop is not there.
Result PrepareNativeDesktop();
// After it: fails when the application runs on a Qt platform the back-end does not serve.
Result CheckNativeDesktop();
// captureLibrary: the capture library the hook loads. dialogs: the program's own shut-down and Run
// dialogs, for a shell whose desktop has none; they outlive the services.
std::unique_ptr<NativeServices> MakeNativeServices(const std::filesystem::path& captureLibrary, ShellDialogs& dialogs);
// What the user must be told once at the start about this session (a desktop the program serves
// only in part, and why); empty when everything works. kernelCaptureInUse: the capture below the
// compositor sees the strokes a desktop's own capture cannot.
std::string NativeSessionNotice(bool kernelCaptureInUse);

} // namespace qs
