#pragma once

#include <cstdint>

namespace qs {

// Milliseconds since an arbitrary start, as an unsigned 32-bit count that wraps every ~49.7 days.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::uint32_t tickCount() = 0;
};

} // namespace qs
