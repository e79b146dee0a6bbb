#pragma once

#include "platform/Result.h"

#include <memory>
#include <string>

namespace qs {

// The program's extension of GNOME Shell, switched on or off for the user.
class ShellExtensionSwitch {
public:
    virtual ~ShellExtensionSwitch() = default;
    // Ok with the one line that tells the user what was done in done; otherwise failed with why
    // (no GNOME Shell in this session, the extension not installed or not known to it yet).
    virtual Result set(bool on, std::string& done) = 0;
};

// GNOME Shell's on a freedesktop.org system; one that always refuses elsewhere.
std::unique_ptr<ShellExtensionSwitch> MakeShellExtensionSwitch();

} // namespace qs
