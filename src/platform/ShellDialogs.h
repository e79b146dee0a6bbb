#pragma once

#include "platform/SessionEnd.h"

#include <functional>
#include <string>

namespace qs {

// The program's own shut-down and Run dialogs, which a shell shows where the desktop offers
// none. They are windows of the program; the shell hands them what they act through.
class ShellDialogs {
public:
    virtual ~ShellDialogs() = default;
    // Shows the shut-down dialog above other windows; each choice goes to end, a refusal stays on
    // screen with its reason.
    virtual void showShutdown(SessionEnd& end) = 0;
    // Shows the Run dialog above other windows. open returns an empty text once the typed target
    // opened, else the reason, which stays on screen.
    using Opener = std::function<std::string(const std::string& target)>;
    virtual void showRun(Opener open) = 0;
};

} // namespace qs
