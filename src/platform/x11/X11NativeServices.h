#pragma once

#include "platform/NativeServices.h"

namespace qs::x11 {

// The X11 back-end's side of NativeServices.h, for X11 sessions and Wayland sessions served
// through Xwayland.
Result PrepareX11Desktop();
Result CheckX11Desktop();
std::unique_ptr<NativeServices> MakeX11Services(const std::filesystem::path& captureLibrary, ShellDialogs& dialogs);

} // namespace qs::x11
