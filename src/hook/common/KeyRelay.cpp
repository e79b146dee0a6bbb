#include "hook/common/KeyRelay.h"

namespace qs::hook {

namespace {
constexpr int kCtrlCode = 17;
constexpr int kShiftCode = 16;
} // namespace

KeyOutcome KeyRelay::press(Modifier modifier, std::uint32_t keycode, bool drawing) {
    auto& down = keys(modifier);
    const bool wasHeld = !down.empty();
    down.insert(keycode);
    KeyOutcome outcome;
    if (modifier == Modifier::Ctrl) {
        // The stroke is abandoned by any Ctrl press, even a second Ctrl key.
        outcome.abandonStroke = drawing;
        if (!wasHeld) {
            outcome.keyDown = kCtrlCode;
        }
    } else if (drawing && !wasHeld) {
        outcome.keyDown = kShiftCode;
        outcome.abandonStroke = true;
    }
    return outcome;
}

KeyOutcome KeyRelay::release(Modifier modifier, std::uint32_t keycode) {
    auto& down = keys(modifier);
    if (down.erase(keycode) == 0 || !down.empty()) {
        return {};
    }
    KeyOutcome outcome;
    if (modifier == Modifier::Ctrl) {
        outcome.keyUp = kCtrlCode;
    }
    return outcome;
}

bool KeyRelay::held(Modifier modifier) const {
    return modifier == Modifier::Ctrl ? !m_ctrl.empty() : !m_shift.empty();
}

} // namespace qs::hook
