#pragma once

#include "platform/EscapeWatch.h"

namespace qs::fake {

// An Escape that the test presses; it records how often it was watched.
class FakeEscapeWatch : public EscapeWatch {
public:
    bool watch() override {
        if (!m_watching) {
            ++m_watches;
        }
        m_watching = true;
        return true;
    }
    bool pressed() override {
        const bool was = m_watching && m_pressed;
        m_pressed = m_pressed && !was;
        return was;
    }
    void unwatch() override { m_watching = false; }

    // A press by the user: noticed only while watched.
    void press() { m_pressed = m_watching; }
    bool watching() const { return m_watching; }
    int watches() const { return m_watches; }

private:
    bool m_watching = false;
    bool m_pressed = false;
    int m_watches = 0;
};

} // namespace qs::fake
