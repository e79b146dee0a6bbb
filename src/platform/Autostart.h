#pragma once

#include "platform/Result.h"

#include <memory>
#include <string>

namespace qs {

// The user's own start at login (never the system-wide one).
class Autostart {
public:
    virtual ~Autostart() = default;
    // Makes the session start executable (UTF-8 path) at login (on), or no longer (off). Ok with
    // the one line that tells the user what was done in done; otherwise failed with why, the
    // start at login left as it was. Off when it is already off is no failure and says so; a
    // place that cannot be read is one, since the entry may well be there.
    virtual Result set(bool on, const std::string& executable, std::string& done) = 0;
};

// The start at login of the system this build is made for: the XDG autostart entry on a
// freedesktop.org system, the user's Run value in the registry on Windows.
std::unique_ptr<Autostart> MakeAutostart();

} // namespace qs
