#pragma once

#include "platform/NativeServices.h"

#include <memory>
#include <string>

namespace qs::gnome {

// The services of a GNOME Wayland session (wayland::SessionKind::Gnome).
// captureLibrary: where the program's capture programs are installed (quillstorm-evdev beside it).
std::unique_ptr<NativeServices> MakeGnomeServices(const std::filesystem::path& captureLibrary, ShellDialogs& dialogs);
// Empty while the extension answers; otherwise what the program cannot do and why.
std::string GnomeSessionNotice();

} // namespace qs::gnome
