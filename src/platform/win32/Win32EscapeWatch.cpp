#include "platform/win32/Win32EscapeWatch.h"

#include <windows.h>

namespace qs::win32 {

bool Win32EscapeWatch::watch() {
    // Reading the state clears the "pressed since the last look" bit: a press from before the
    // watch does not count.
    GetAsyncKeyState(VK_ESCAPE);
    m_watching = true;
    return true;
}

bool Win32EscapeWatch::pressed() {
    if (!m_watching) {
        return false;
    }
    // Bit 15: down now; bit 0: pressed since the last look.
    const auto state = static_cast<unsigned short>(GetAsyncKeyState(VK_ESCAPE));
    return (state & 0x8001U) != 0;
}

} // namespace qs::win32
