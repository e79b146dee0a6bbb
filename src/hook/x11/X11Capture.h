#pragma once

#include "hook/common/EntryPoints.h"
#include "hook/common/StrokeRecorder.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qs::hook {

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
