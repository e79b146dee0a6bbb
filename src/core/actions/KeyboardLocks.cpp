#include "core/actions/KeyboardLocks.h"

#include "core/actions/KeystrokeNotation.h"
#include "core/actions/TypingRun.h"

#include <limits>

namespace qs {
namespace {

constexpr std::uint8_t kLockScan = 0x45;

void toggle(KeySender& keys, std::uint16_t key) {
    keys.keyEvent(key, kLockScan, keyflag::kExtended);
    keys.keyEvent(key, kLockScan, keyflag::kExtended | keyflag::kUp);
}

} // namespace

bool CapsLockOn(KeySender& keys) {
    return keys.keyState(vk::kCapital) != 0;
}
bool NumLockOn(KeySender& keys) {
    return keys.keyState(vk::kNumLock) != 0;
}
std::uint8_t ScrollLockState(KeySender& keys) {
    return keys.keyState(vk::kScroll);
}

void ToggleCapsLock(KeySender& keys) {
    toggle(keys, vk::kCapital);
}
void ToggleNumLock(KeySender& keys) {
    toggle(keys, vk::kNumLock);
}
void ToggleScrollLock(KeySender& keys) {
    toggle(keys, vk::kScroll);
}

bool SendKeysKeepLocks(KeySender& keys, std::string_view text, std::string* error) {
    KeystrokeParse parsed = ParseKeystrokes(text);
    if (!parsed.ok()) {
        if (error != nullptr) {
            *error = parsed.error;
        }
        return false;
    }
    if (parsed.strokes.empty()) {
        return true;
    }
    TypingRun run(keys, std::move(parsed.strokes));
    run.step(std::numeric_limits<std::size_t>::max());
    return true;
}

} // namespace qs
