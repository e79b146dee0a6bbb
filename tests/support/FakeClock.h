#pragma once

#include "platform/Clock.h"

namespace qs::test {

// A clock the test sets and advances; the 32-bit tick wraps like the real one.
class FakeClock final : public Clock {
public:
    explicit FakeClock(std::uint32_t start = 0) : m_now(start) {}
    std::uint32_t tickCount() override { return m_now; }
    void set(std::uint32_t now) { m_now = now; }
    void advance(std::uint32_t ms) { m_now += ms; }

private:
    std::uint32_t m_now;
};

} // namespace qs::test
