#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qs {

// A rectangle in panel pixels; right and bottom are exclusive.
struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const PixelRect&) const = default;
};

// What one rolling step asks the painter to do, in this order: draw `text` centred on one
// line in `lineRect`, clipped to it; roll the pixels of the scroll rectangle up by one; clear
// the panel's bottom pixel row.
struct ScrollStep {
    PixelRect lineRect;
    std::string text;
    // The index of the line brought in at this step, if one was.
    std::optional<int> broughtIn;
};

// The help scroller's state as a pure function of time: the painter calls pass() about every
// 10 ms with the current tick and paints the steps it returns.
class ScrollState {
public:
    // Panel size and text height in pixels; every later pass rolls over this geometry.
    // Loads the help lines, sets running and starts with no line entering.
    void start(double innerWidth, double innerHeight, double textHeight);
    // Not running any more, and the lines are dropped until the next start.
    void stop();
    // A click: flips running. A resumed loop continues from the same rectangle and line index
    // with no line entering, so the line that was entering at the pause stays unfinished.
    // Returns the new running state.
    bool click();
    // The text starts again from line 0 (every release of the help button).
    void resetLineIndex() { m_lineIndex = 0; }

    // One pass of the loop: wraps the line index past the last line, then takes a step when
    // strictly more than 30 ms passed since the last one (safe across the tick's wrap).
    std::optional<ScrollStep> pass(std::uint32_t now);

    bool ScrollRunning() const { return m_running; }
    int ScrollLineIndex() const { return m_lineIndex; }
    std::uint32_t ScrollLastTick() const { return m_lastTick; }
    const PixelRect& ScrollRect() const { return m_scrollRect; }
    const PixelRect& LineRect() const { return m_lineRect; }
    int textHeight() const { return m_textHeight; }
    const std::vector<std::string>& ScrollLines() const { return m_lines; }

private:
    std::vector<std::string> m_lines;
    std::string m_current;
    PixelRect m_scrollRect;
    PixelRect m_lineRect;
    std::uint32_t m_lastTick = 0;
    int m_lineIndex = 0;
    int m_height = 0;
    int m_textHeight = 0;
    bool m_running = false;
};

// Steps are at least this far apart, in milliseconds (strictly more than).
inline constexpr std::uint32_t kScrollStepMs = 30;
// The painter checks about this often.
inline constexpr int kScrollPassMs = 10;

} // namespace qs
