#pragma once

namespace qs::x11 {

// True when an X server answers on DISPLAY. Asked before Qt starts, so that a desktop without
// one gets the program's own message instead of Qt's abort.
bool XServerReachable();

} // namespace qs::x11
