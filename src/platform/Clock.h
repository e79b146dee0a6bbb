#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace qs {

// A timer of a Clock: calls its action from the user-interface thread's event loop each time the
// interval has run out on that clock, once or until stopped. Dropping it stops it.
class ClockTimer {
public:
    virtual ~ClockTimer() = default;
    // (Re)starts the count from now; a running timer starts over.
    virtual void start(int intervalMs) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

// Milliseconds since an arbitrary start, as an unsigned 32-bit count that wraps every ~49.7 days,
// and the timers that wait on it: a window's waits come from here, so a test steps time instead
// of sleeping through it.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::uint32_t tickCount() = 0;
    virtual std::unique_ptr<ClockTimer> makeTimer(bool singleShot, std::function<void()> action) = 0;
};

} // namespace qs
