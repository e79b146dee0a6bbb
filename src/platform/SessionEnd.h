#pragma once

#include "platform/Result.h"

#include <functional>

namespace qs {

// Shutting down, restarting or ending the session, as the shut-down dialog offers.
class SessionEnd {
public:
    enum class Choice { PowerOff, Reboot, LogOut };
    virtual ~SessionEnd() = default;
    // Asks the system without waiting (it may first ask the user to authorise it). done gets Ok
    // once the system took the request, else the French reason it was refused or why nothing on
    // this desktop can do it.
    virtual void request(Choice choice, std::function<void(const Result&)> done) = 0;
};

} // namespace qs
