#pragma once

#include "platform/Clock.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace qs::test {

// A clock the test sets and advances; the 32-bit tick wraps like the real one. Its timers run
// only inside advance(), each at its own moment and in the order they fall due, the tick then
// reading that moment.
class FakeClock final : public Clock {
public:
    explicit FakeClock(std::uint32_t start = 0) : m_now(start) {}
    ~FakeClock() override {
        for (Timer* t : m_timers) {
            t->m_clock = nullptr;
        }
    }
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    std::uint32_t tickCount() override { return m_now; }
    // Moves the tick alone: no timer runs.
    void set(std::uint32_t now) { m_now = now; }
    void advance(std::uint32_t ms) {
        const std::uint64_t end = m_elapsed + ms;
        while (Timer* due = nextDue(end)) {
            m_now += static_cast<std::uint32_t>(due->m_due - m_elapsed);
            m_elapsed = due->m_due;
            if (due->m_singleShot) {
                due->m_active = false;
            } else {
                due->m_due = m_elapsed + due->m_interval;
            }
            // The action may stop, start or drop any timer, this one included.
            const std::function<void()> action = due->m_action;
            action();
        }
        m_now += static_cast<std::uint32_t>(end - m_elapsed);
        m_elapsed = end;
    }

    std::unique_ptr<ClockTimer> makeTimer(bool singleShot, std::function<void()> action) override {
        return std::make_unique<Timer>(*this, singleShot, std::move(action));
    }

private:
    class Timer final : public ClockTimer {
    public:
        Timer(FakeClock& clock, bool singleShot, std::function<void()> action)
            : m_clock(&clock), m_singleShot(singleShot), m_action(std::move(action)) {
            clock.m_timers.push_back(this);
        }
        ~Timer() override {
            if (m_clock != nullptr) {
                std::erase(m_clock->m_timers, this);
            }
        }
        Timer(const Timer&) = delete;
        Timer& operator=(const Timer&) = delete;

        void start(int intervalMs) override {
            // A zero interval is due at the next step of time, never twice in the same moment.
            m_interval = static_cast<std::uint64_t>(std::max(intervalMs, 1));
            m_due = (m_clock != nullptr ? m_clock->m_elapsed : 0) + m_interval;
            m_active = true;
        }
        void stop() override { m_active = false; }
        bool isActive() const override { return m_active; }

        FakeClock* m_clock;
        bool m_singleShot;
        std::function<void()> m_action;
        bool m_active = false;
        std::uint64_t m_interval = 1;
        std::uint64_t m_due = 0;
    };

    // The active timer that falls due first, at or before end (the first made among equals).
    Timer* nextDue(std::uint64_t end) const {
        Timer* first = nullptr;
        for (Timer* t : m_timers) {
            if (t->m_active && t->m_due <= end && (first == nullptr || t->m_due < first->m_due)) {
                first = t;
            }
        }
        return first;
    }

    std::uint32_t m_now;
    // Time since the clock was made, which never wraps: when the timers fall due.
    std::uint64_t m_elapsed = 0;
    std::vector<Timer*> m_timers;
};

} // namespace qs::test
