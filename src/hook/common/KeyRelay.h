#pragma once

#include <cstdint>
#include <set>

namespace qs::hook {

enum class Modifier { Ctrl, Shift };

// What one raw key event means for the main window and for the stroke being drawn.
struct KeyOutcome {
    int keyDown = 0; // notification code to send as key down, 0 for none
    int keyUp = 0;   // notification code to send as key up, 0 for none
    bool abandonStroke = false;
    bool operator==(const KeyOutcome&) const = default;
};

// Turns raw Ctrl and Shift presses and releases (both left and right keys, repeats and
// duplicated releases included) into the notifications of the main window.
// Ctrl is always relayed: Ctrl down suspends capture and Ctrl up resumes it. Shift is relayed
// only when it is pressed while a stroke is being drawn: it then abandons that stroke like
// Ctrl. Relaying every Shift would suspend capture at each capital letter typed, and only a
// Ctrl release resumes it.
class KeyRelay {
public:
    KeyOutcome press(Modifier modifier, std::uint32_t keycode, bool drawing);
    KeyOutcome release(Modifier modifier, std::uint32_t keycode);
    bool held(Modifier modifier) const;

private:
    std::set<std::uint32_t>& keys(Modifier modifier) { return modifier == Modifier::Ctrl ? m_ctrl : m_shift; }

    std::set<std::uint32_t> m_ctrl;
    std::set<std::uint32_t> m_shift;
};

} // namespace qs::hook
