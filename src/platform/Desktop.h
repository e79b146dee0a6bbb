#pragma once

#include "platform/Geometry.h"
#include "platform/Result.h"

#include <string>
#include <vector>

namespace qs {

// Show states as the window commands know them (normal, minimised, maximised).
enum class ShowState { Unknown = 0, Normal = 1, Minimised = 2, Maximised = 3 };

// Windows of the user's desktop. Every method is harmless when the desktop cannot do
// what it asks: it does nothing, answers 0 / Unknown, or fails with a French reason.
class Desktop {
public:
    virtual ~Desktop() = default;

    // Pointer position in screen pixels; (0, 0) when it cannot be read.
    virtual ScreenPoint cursorPos() = 0;
    // The innermost window at a screen point; 0 when none.
    virtual WindowId windowAt(ScreenPoint p) = 0;
    // The window windowAt would give at the pointer, found in as few calls as the desktop allows
    // (an action waits on it); 0 when none.
    virtual WindowId windowAtPointer() { return windowAt(cursorPos()); }
    // The parent of a window, 0 for a top-level window (or when unknown).
    virtual WindowId parentOf(WindowId w) = 0;
    virtual ShowState showState(WindowId w) = 0;
    // Which of names the application of the top-level window at a screen point answers to, as
    // the excluded-applications option recognises it (the X11 window class or instance, the
    // program's file name with or without ".exe" or the window class on Windows); the first
    // that does, or an empty text when none does or the desktop cannot tell.
    virtual std::string applicationAmong(ScreenPoint p, const std::vector<std::string>& names) {
        (void)p;
        (void)names;
        return {};
    }
    // Whether keys typed now would reach a window of this program (its focus or one of its
    // dialogs'); false when the desktop cannot tell.
    virtual bool ownWindowHasKeys() { return false; }
    // Asks the window manager to maximise, restore or minimise a window.
    virtual void showWindow(WindowId w, ShowState state) = 0;
    // Closes a window as its own close button would. False where the desktop has no such call:
    // the caller then presses Alt+F4, which the window manager turns into the same request.
    virtual bool closeWindow(WindowId) { return false; }

    // The windows as a whole. showDesktop true puts every window out of the way, false brings
    // them back.
    virtual Result showDesktop(bool show) = 0;
    // Cascade and tiling arrange each monitor's windows inside that monitor's work area.
    virtual Result cascade() = 0;
    // horizontal true: one above the other; false: side by side.
    virtual Result tile(bool horizontal) = 0;
};

} // namespace qs
