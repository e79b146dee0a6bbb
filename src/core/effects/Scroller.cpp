#include "core/effects/Scroller.h"

#include "core/effects/HelpText.h"
#include "core/recognition/Rounding.h"

namespace qs {

void ScrollState::start(double innerWidth, double innerHeight, double textHeight) {
    const int sw = Nearest(innerWidth);
    m_height = Nearest(innerHeight);
    m_textHeight = Nearest(textHeight);
    m_scrollRect = {1, 1, sw, m_height};
    // Just below the visible area, so the first line rises in from the bottom edge.
    m_lineRect = {1, m_height, sw, Nearest(innerHeight + textHeight + 10)};
    m_lines = SplitAtLineBreaks(HelpText());
    m_current.clear();
    m_running = true;
}

void ScrollState::stop() {
    m_running = false;
    m_lines.clear();
    m_current.clear();
}

bool ScrollState::click() {
    m_running = !m_running;
    if (m_running) {
        m_current.clear();
    }
    return m_running;
}

std::optional<ScrollStep> ScrollState::pass(std::uint32_t now) {
    if (!m_running || m_lines.empty()) {
        return std::nullopt;
    }
    if (m_lineIndex < 0 || m_lineIndex >= static_cast<int>(m_lines.size())) {
        m_lineIndex = 0;
    }
    // Unsigned subtraction measures the elapsed time correctly across the counter's wrap.
    if (now - m_lastTick <= kScrollStepMs) {
        return std::nullopt;
    }
    m_lastTick = now;
    ScrollStep step;
    if (m_height > m_lineRect.bottom) {
        m_lineRect.top += m_textHeight;
        m_lineRect.bottom += m_textHeight;
        m_current = TrimBlanks(m_lines[static_cast<std::size_t>(m_lineIndex)]);
        step.broughtIn = m_lineIndex;
        ++m_lineIndex;
    }
    step.lineRect = m_lineRect;
    step.text = m_current;
    m_lineRect.top -= 1;
    m_lineRect.bottom -= 1;
    return step;
}

} // namespace qs
