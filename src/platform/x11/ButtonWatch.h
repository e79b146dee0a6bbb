#pragma once

#include "platform/Geometry.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qs::x11 {

// Follows one pointer button everywhere on the screen without grabbing anything: XInput2 raw
// events reach this connection whoever holds the pointer, so it sees the strokes the capture
// library grabs. While the button is down the pointer is read every kFollowMs, in screen pixels.
// Needs a Qt event loop (the connection is watched with a socket notifier).
class ButtonWatch {
public:
    static constexpr int kFollowMs = 8;

    struct Callbacks {
        std::function<void(ScreenPoint)> pressed;
        std::function<void(ScreenPoint)> moved;
        std::function<void()> released;
    };

    explicit ButtonWatch(Callbacks callbacks);
    ~ButtonWatch();
    ButtonWatch(const ButtonWatch&) = delete;
    ButtonWatch& operator=(const ButtonWatch&) = delete;

    // Starts following the button (an X button number); 0 stops (before any watch there is
    // nothing to stop, and the desktop is not asked). False when the desktop offers no raw events
    // (no X server, no XInput 2.2): nothing is followed then.
    bool watch(int button);
    // Presses over windows of these classes, or over fullscreen windows with fullscreen set, are
    // not followed: the capture leaves them to the application.
    void leaveAlone(std::vector<std::string> excludedClasses, bool fullscreen);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace qs::x11
