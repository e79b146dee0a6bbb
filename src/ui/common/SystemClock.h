#pragma once

#include "platform/Clock.h"

namespace qs::ui {

// Milliseconds of the system's monotonic clock (time since boot), cut to 32 bits so that it
// wraps like the tick counter the gesture gate was designed around.
class SystemClock final : public Clock {
public:
    std::uint32_t tickCount() override;
};

} // namespace qs::ui
