#pragma once

#include "hook/common/StrokeRecorder.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qs::hook {

// What the caller may change about the capture; the defaults are the capture as it always was.
struct CaptureOptions {
    // X button number of the gesture button: 3 right, 2 middle, 8 and 9 the side buttons.
    unsigned button = 3;
    // WM_CLASS names (instance or class) of windows that keep the button to themselves.
    std::vector<std::string> excludedClasses;
    // The button is left to a window that is fullscreen.
    bool fullscreenPassThrough = false;

    bool operator==(const CaptureOptions&) const = default;
};

// System-wide capture of right-button strokes on X11, on its own connection and thread, so a
// busy user-interface thread never delays or freezes the pointer.
class X11Capture {
public:
    X11Capture();
    ~X11Capture();
    X11Capture(const X11Capture&) = delete;
    X11Capture& operator=(const X11Capture&) = delete;

    // Connects, takes the right button and starts the capture thread. On failure nothing is
    // left grabbed or open and error() says why.
    bool start(std::uint32_t window);
    // Kept for later starts too. Each waits until the capture thread has done it (or has ended).
    void setOptions(const CaptureOptions& options);
    void suspend(bool suspended);
    void stop();

    const LastStroke& lastStroke() const { return m_last; }
    std::string error() const;
    // What error() tells until the next failure; empty clears it.
    void setError(const std::string& message);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    LastStroke m_last;
    CaptureOptions m_options;
};

} // namespace qs::hook
