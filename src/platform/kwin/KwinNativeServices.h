#pragma once

#include "platform/NativeServices.h"

#include <memory>

namespace qs::kwin {

// The program's services in a KDE Plasma (KWin) Wayland session.
// dialogs: the program's own shut-down and Run dialogs; they outlive the services.
std::unique_ptr<NativeServices> MakeKwinServices(ShellDialogs& dialogs);

} // namespace qs::kwin
