#pragma once

#include "hook/common/Capture.h"

#include <cstdint>
#include <memory>
#include <string>

namespace qs::hook {

// The capture on X11: passive grabs of the gesture button on a connection and thread of its own.
class X11Capture final : public Capture {
public:
    X11Capture();
    ~X11Capture() override;

    // Connects and grabs the button. Refused when another program holds it, there is no X
    // server, or another capture owns the display.
    bool start(std::uint32_t window) override;
    // The new button is grabbed at once: false when another program holds it.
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
