#pragma once

#include "platform/KeySender.h"

namespace qs::win32 {

// Key events and typed text through SendInput. A character that the keyboard layout has a key
// for is typed with that key (and the Shift, Ctrl or Alt it needs), its case kept whatever Caps
// Lock says; any other character goes in as a Unicode event. Lock states are read with
// GetKeyState.
class Win32KeySender : public KeySender {
public:
    void keyEvent(std::uint16_t vk, std::uint8_t scan, std::uint32_t flags) override;
    void sendKeys(const std::vector<KeyStroke>& strokes) override;
    std::uint8_t keyState(std::uint16_t vk) override;
};

} // namespace qs::win32
