#pragma once

#include "hook/common/CaptureShared.h"
#include "hook/common/EntryPoints.h"
#include "hook/common/StrokeRecorder.h"

#include <cstdint>
#include <memory>
#include <string>
#include <thread>

namespace qs::hook {

// One start of a system's capture of gesture-button strokes: the thread that watches the button,
// so a busy user-interface thread never delays the pointer, and what that thread needs. Made
// afresh at each start; each back-end of the library implements it.
class CaptureThread : public CaptureShared {
public:
    CaptureThread() = default;
    virtual ~CaptureThread() = default;
    CaptureThread(const CaptureThread&) = delete;
    CaptureThread& operator=(const CaptureThread&) = delete;

    // Takes the gesture button and starts m_thread; notices go to window. On failure nothing is
    // left taken, installed or open and error() says why.
    virtual bool begin(std::uint32_t window) = 0;
    // Hands the command to the running thread and waits for it (postAndWait).
    virtual bool post(Command command) = 0;
    // After the thread has ended: closes what begin opened.
    virtual void releaseResources() = 0;
    // After new options were applied: false when the system refused them, error() saying why.
    virtual bool optionsTaken() const = 0;

    // Ends the thread, waits for it and closes what begin opened. Safe to call twice.
    void stopThread();

    std::thread m_thread;
};

// The capture as the library's C entry points drive it, one call at a time: the options kept
// across starts and the last stroke, over the back-end's capture thread.
class Capture {
public:
    using MakeThread = std::unique_ptr<CaptureThread> (*)(LastStroke& last);

    explicit Capture(MakeThread make);
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    bool start(std::uint32_t window);
    // Kept for later starts too. Each waits until the capture thread has done it (or has ended).
    // setOptions is false when the system refused them; error() then says why.
    bool setOptions(const CaptureOptions& options);
    void suspend(bool suspended);
    void stop();

    // Written by the capture thread, read by ENVOIS_BUF_TMP without the entry points' lock.
    const LastStroke& lastStroke() const { return m_last; }
    std::string error() const { return m_thread->error(); }
    // What error() tells until the next failure; empty clears it.
    void setError(const std::string& message) { m_thread->setError(message); }

private:
    MakeThread m_make;
    LastStroke m_last;
    CaptureOptions m_options;
    std::unique_ptr<CaptureThread> m_thread;
};

// The capture of the system this library is built for, made at the first call; each back-end
// defines it.
Capture& theCapture();

} // namespace qs::hook
