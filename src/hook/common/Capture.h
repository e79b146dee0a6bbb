#pragma once

#include "hook/common/EntryPoints.h"
#include "hook/common/StrokeRecorder.h"

#include <cstdint>
#include <string>

namespace qs::hook {

// A system's capture of gesture-button strokes, as the library's C entry points drive it: one
// back-end a build, on a thread of its own so a busy user-interface thread never delays the
// pointer. The entry points call it one at a time.
class Capture {
public:
    Capture() = default;
    virtual ~Capture() = default;
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    // Takes the gesture button and starts the capture thread; notices go to window. On failure
    // nothing is left taken or installed and error() says why.
    virtual bool start(std::uint32_t window) = 0;
    // Kept for later starts too. Each waits until the capture thread has done it (or has ended).
    // setOptions is false when the system refused them; error() then says why.
    virtual bool setOptions(const CaptureOptions& options) = 0;
    virtual void suspend(bool suspended) = 0;
    virtual void stop() = 0;

    const LastStroke& lastStroke() const { return m_last; }
    virtual std::string error() const = 0;
    // What error() tells until the next failure; empty clears it.
    virtual void setError(const std::string& message) = 0;

protected:
    // Written by the capture thread, read by ENVOIS_BUF_TMP without the entry points' lock.
    LastStroke m_last;
};

// The capture of the system this library is built for, made at the first call; each back-end
// defines it.
Capture& theCapture();

} // namespace qs::hook
