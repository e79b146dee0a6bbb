#pragma once

#include "platform/KeySender.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace qs {

// Typing a text can switch a lock key (a {NUMLOCK} in the text, or a layout that reacts to the
// injected keys); these operations type and then put the locks back as the user had them.

// A lock counts as on when its whole state byte is not 0 (held down counts too).
bool CapsLockOn(KeySender& keys);
bool NumLockOn(KeySender& keys);
std::uint8_t ScrollLockState(KeySender& keys);

// Presses and releases the key as an extended key with scan code 0x45, the way the lock keys
// toggle on every desktop the program runs on.
void ToggleCapsLock(KeySender& keys);
void ToggleNumLock(KeySender& keys);
void ToggleScrollLock(KeySender& keys);

// Parses text in the keystroke notation and types it into the focused window, then toggles back
// each lock whose state the typing changed. A malformed text types nothing: false, with the
// reason in *error when given.
bool SendKeysKeepLocks(KeySender& keys, std::string_view text, std::string* error);

} // namespace qs
