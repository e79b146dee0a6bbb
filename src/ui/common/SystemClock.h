#pragma once

#include "platform/Clock.h"

namespace qs::ui {

// Milliseconds of the system's monotonic clock (time since boot), cut to 32 bits so that it
// wraps like the tick counter the gesture gate was designed around; its timers are Qt's.
class SystemClock final : public Clock {
public:
    std::uint32_t tickCount() override;
    std::unique_ptr<ClockTimer> makeTimer(bool singleShot, std::function<void()> action) override;
};

} // namespace qs::ui
