#include "ui/common/SystemClock.h"

#include <QTimer>

#include <chrono>
#include <utility>

namespace qs::ui {

namespace {

class QtClockTimer final : public ClockTimer {
public:
    QtClockTimer(bool singleShot, std::function<void()> action) {
        m_timer.setSingleShot(singleShot);
        QObject::connect(&m_timer, &QTimer::timeout, std::move(action));
    }
    void start(int intervalMs) override { m_timer.start(intervalMs); }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

} // namespace

std::uint32_t SystemClock::tickCount() {
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ms.count()) & 0xFFFFFFFFU);
}

std::unique_ptr<ClockTimer> SystemClock::makeTimer(bool singleShot, std::function<void()> action) {
    return std::make_unique<QtClockTimer>(singleShot, std::move(action));
}

} // namespace qs::ui
