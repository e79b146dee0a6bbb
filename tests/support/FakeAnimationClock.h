#pragma once

#include <QAbstractAnimation>
#include <QCoreApplication>
#include <QVariantAnimation>

namespace qs::test {

// While it lives, every Qt animation (the window fades among them) moves only when the test
// advances this clock, so a test can stop a fade at any point of its course.
class FakeAnimationClock final : public QAnimationDriver {
public:
    FakeAnimationClock() {
        install();
        // Qt stops the driver whenever no animation runs and restarts it from the wall clock;
        // one endless animation keeps it running on this clock alone.
        m_keepRunning.setDuration(1000);
        m_keepRunning.setLoopCount(-1);
        m_keepRunning.setStartValue(0);
        m_keepRunning.setEndValue(1);
        m_keepRunning.start();
        QCoreApplication::processEvents();
    }
    ~FakeAnimationClock() override { uninstall(); }
    FakeAnimationClock(const FakeAnimationClock&) = delete;
    FakeAnimationClock& operator=(const FakeAnimationClock&) = delete;

    qint64 elapsed() const override { return m_now; }
    // Lets newly started animations join first, then moves time on by ms.
    void advanceBy(int ms) {
        QCoreApplication::processEvents();
        m_now += ms;
        advance();
        QCoreApplication::processEvents();
    }

private:
    qint64 m_now = 0;
    QVariantAnimation m_keepRunning;
};

} // namespace qs::test
