#pragma once

#include "platform/Geometry.h"
#include "platform/WindowClassPicker.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qs {

// What the options need from the desktop, made by the back-end: following a pointer button
// everywhere (for the trail), picking a window, and whether see-through windows show as such.

// Follows one pointer button everywhere on the screen without taking it from anyone.
class PointerButtonWatch {
public:
    struct Callbacks {
        std::function<void(ScreenPoint)> pressed;
        std::function<void(ScreenPoint)> moved;
        std::function<void()> released;
    };
    virtual ~PointerButtonWatch() = default;
    // Starts following the button (an X button number: 3 the right one); 0 stops. False when the
    // desktop offers no way to follow it: nothing is followed then.
    virtual bool watch(int button) = 0;
    // Presses over windows the capture leaves the button to (their class is excluded, or they are
    // fullscreen and those are left alone) are not followed.
    virtual void leaveAlone(const std::vector<std::string>& excludedClasses, bool fullscreen) = 0;
};

std::unique_ptr<PointerButtonWatch> MakePointerButtonWatch(PointerButtonWatch::Callbacks callbacks);
std::unique_ptr<WindowClassPicker> MakeWindowClassPicker();
// True while see-through windows are drawn as such.
bool SeeThroughWindowsShow();

} // namespace qs
