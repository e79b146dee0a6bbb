#pragma once

#include <functional>
#include <string>

namespace qs {

// Lets the user point at a window and tells its WM_CLASS.
class WindowClassPicker {
public:
    virtual ~WindowClassPicker() = default;
    // Returns at once; done runs later on the user-interface thread with the class of the window
    // the user clicked with the left button, or an empty text when the pick was cancelled (Escape,
    // another button), the window has no class, or the desktop offers no way to pick (the
    // pointer is held by another program, no X server).
    virtual void pickWindowClass(std::function<void(const std::string& windowClass)> done) = 0;
};

} // namespace qs
