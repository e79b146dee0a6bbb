#pragma once

#include "hook/common/EntryPoints.h"
#include "hook/common/StrokeRecorder.h"

#include <cstdint>
#include <memory>
#include <string>

namespace qs::hook {

// System-wide capture of gesture-button strokes on Windows through low-level mouse and keyboard
// hooks. A low-level hook procedure runs on the thread that installed it, inside that thread's
// message loop, so the hooks get a thread of their own: a busy user-interface thread never
// delays the pointer, and Windows never finds the hooks slow.
class Win32Capture {
public:
    Win32Capture();
    ~Win32Capture();
    Win32Capture(const Win32Capture&) = delete;
    Win32Capture& operator=(const Win32Capture&) = delete;

    // Installs the hooks on their thread; on failure nothing is left installed and error() says
    // why. window is the handle that gets the notices.
    bool start(std::uint32_t window);
    // Kept for later starts too. Each waits until the hook thread has done it (or has ended).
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
