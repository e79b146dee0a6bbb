#pragma once

#include <string>

namespace qs::fake {

// What the fakes were asked to do, in order, joined with "|" so that a test compares one string.
class Transcript {
public:
    void add(const std::string& entry) {
        if (!m_text.empty()) {
            m_text += '|';
        }
        m_text += entry;
    }
    const std::string& text() const { return m_text; }
    void clear() { m_text.clear(); }

private:
    std::string m_text;
};

} // namespace qs::fake
