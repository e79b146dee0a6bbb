#pragma once

#include "platform/EscapeWatch.h"

namespace qs::win32 {

// Escape read from the keyboard's asynchronous state when asked: a press since the last look,
// or the key down now. Nothing is taken from the focused window, which gets Escape as well:
// keeping it would take a keyboard hook. Keys that SendInput injects count like the user's.
class Win32EscapeWatch final : public EscapeWatch {
public:
    bool watch() override;
    bool pressed() override;
    void unwatch() override { m_watching = false; }

private:
    bool m_watching = false;
};

} // namespace qs::win32
