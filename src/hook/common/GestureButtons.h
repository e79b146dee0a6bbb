#pragma once

// Mouse buttons as the options, the sway bindings and Clutter number them (X's numbers: 1 left,
// 2 middle, 3 right, 8 and 9 the side buttons; 4 to 7 are the wheel's), against the kernel's
// evdev codes that the Linux captures read and send. Header only: the captures that need it link
// nothing else in common.
#include <cstdint>

#include <linux/input-event-codes.h>

namespace qs::hook {

// The evdev code of the button numbered xButton; 0 for a number no button of a mouse has.
constexpr std::uint16_t EvdevButton(unsigned xButton) {
    switch (xButton) {
    case 1:
        return BTN_LEFT;
    case 2:
        return BTN_MIDDLE;
    case 3:
        return BTN_RIGHT;
    case 8:
        return BTN_SIDE;
    case 9:
        return BTN_EXTRA;
    default:
        return 0;
    }
}

// The evdev code of a button that may carry gestures; 0 for any other number, the left button's
// included: it stays the applications' whatever the options say.
constexpr std::uint16_t GestureButtonCode(unsigned xButton) {
    return xButton == 1 ? 0 : EvdevButton(xButton);
}

} // namespace qs::hook
