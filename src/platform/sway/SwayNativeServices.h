#pragma once

#include "platform/NativeServices.h"

#include <memory>

namespace qs::sway {

// The program's services in a sway session.
// dialogs: the program's own shut-down and Run dialogs; they outlive the services.
std::unique_ptr<NativeServices> MakeSwayServices(ShellDialogs& dialogs);

} // namespace qs::sway
