#pragma once

#include "hook/common/Capture.h"

#include <cstdint>
#include <memory>
#include <string>

namespace qs::hook {

// The capture on Windows: low-level mouse and keyboard hooks. A low-level hook procedure runs on
// the thread that installed it, inside that thread's message loop, so the hooks get a thread of
// their own: a busy user-interface thread never delays the pointer, and Windows never finds the
// hooks slow.
class Win32Capture final : public Capture {
public:
    Win32Capture();
    ~Win32Capture() override;

    // Installs the hooks; window is the handle that gets the notices. Refused when Windows
    // refuses the hooks or another capture runs in the session.
    bool start(std::uint32_t window) override;
    // Never refused: a low-level hook shares every button with the other programs.
    bool setOptions(const CaptureOptions& options) override;
    void suspend(bool suspended) override;
    void stop() override;

    std::string error() const override;
    void setError(const std::string& message) override;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    CaptureOptions m_options;
};

} // namespace qs::hook
