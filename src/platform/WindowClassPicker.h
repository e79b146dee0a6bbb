#pragma once

#include <functional>
#include <string>

namespace qs {

// What a pick gave: the class of the window the user clicked with the left button; empty with
// nameless set when that window has no name to give (no WM_CLASS); empty alone when the pick was
// cancelled (Escape, another button, a click on no window) or the desktop offers no way to pick
// (the pointer is held by another program, no X server).
struct WindowPick {
    std::string windowClass;
    bool nameless = false;
};

// Lets the user point at a window and tells its WM_CLASS.
class WindowClassPicker {
public:
    virtual ~WindowClassPicker() = default;
    // Returns at once; done runs later on the user-interface thread.
    virtual void pickWindowClass(std::function<void(const WindowPick& pick)> done) = 0;
};

} // namespace qs
