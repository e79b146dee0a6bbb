#include "ui/common/SystemClock.h"

#include <chrono>

namespace qs::ui {

std::uint32_t SystemClock::tickCount() {
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ms.count()) & 0xFFFFFFFFU);
}

} // namespace qs::ui
