#pragma once

#include "platform/Result.h"

#include <functional>
#include <string>

namespace qs {

// Shell services of the built-in commands. Each one fails with a French reason when the
// desktop cannot do it; the caller decides whether to tell the user.
class Shell {
public:
    virtual ~Shell() = default;

    // Opens a program, document, folder or URL exactly as given (never through a command shell).
    virtual Result open(const std::string& target) = 0;
    // The shut-down dialog and the Run dialog.
    virtual Result shutdownDialog() = 0;
    virtual Result runDialog() = 0;
    // Locks the session. The desktop may answer later: done gets the outcome then, a failure
    // when nothing on this desktop can lock.
    virtual void lockSession(std::function<void(const Result&)> done) = 0;
};

} // namespace qs
