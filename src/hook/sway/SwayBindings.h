#pragma once

#include <string>

namespace qs::hook::sway {

// The user's own bindings of the gesture button that the capture's bindings replace while it
// runs: the commands of "bindsym --whole-window buttonN ..." and of its --release twin, as the
// main config (sway's get_config) last sets them outside any mode. Empty where the config has
// none. Bindings in included files, behind variables or in a mode are not seen.
struct UserBindings {
    std::string press;
    std::string release;
};
UserBindings UserButtonBindings(const std::string& config, const std::string& buttonName);

// The sway command that gives a binding back: bindsym with the user's command, quoted when sway
// would otherwise cut it at a ';' or ','. Empty when it cannot be given back safely.
std::string RestoreCommand(const std::string& buttonName, bool release, const std::string& command);

// What the lock file of a capture says while its bindings are in sway, so that the next start
// after a kill finds and lifts them: "bound buttonN\n". The name read back, empty for anything
// else.
std::string BoundMarker(const std::string& buttonName);
std::string BoundButtonOf(const std::string& marker);

} // namespace qs::hook::sway
