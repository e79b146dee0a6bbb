#pragma once

#include <QString>

#include <functional>

namespace qs::ui {

// Lets the user point at a window and tells its WM_CLASS.
class WindowClassPicker {
public:
    virtual ~WindowClassPicker() = default;
    // Returns at once; done runs later on the user-interface thread with the class of the window
    // the user clicked, or an empty text when the pick was cancelled (Escape, another button),
    // the window has no class, or the desktop offers no way to pick.
    virtual void pickWindowClass(std::function<void(const QString& windowClass)> done) = 0;
};

} // namespace qs::ui
