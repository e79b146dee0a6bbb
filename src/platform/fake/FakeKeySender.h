#pragma once

#include "platform/KeySender.h"
#include "platform/fake/Transcript.h"

#include <array>

namespace qs::fake {

// Records key events ("key 0x11 down", "key 0x90 scan 0x45 ext up") and typed strokes
// ("press 0x10", "release 0x10", "char é"). Like a real keyboard, a lock key pressed through
// either path toggles its state byte, so tests see the typing change a lock.
class FakeKeySender : public KeySender {
public:
    explicit FakeKeySender(Transcript& transcript) : m_transcript(transcript) {}

    void keyEvent(std::uint16_t vk, std::uint8_t scan, std::uint32_t flags) override;
    void sendKeys(const std::vector<KeyStroke>& strokes) override;
    std::uint8_t keyState(std::uint16_t vk) override { return vk < m_state.size() ? m_state[vk] : 0; }

    // Sets a state byte without recording it (the keyboard as the user left it).
    void presetKeyState(std::uint16_t vk, std::uint8_t state) { m_state[vk % m_state.size()] = state; }

private:
    void pressed(std::uint16_t vk);

    Transcript& m_transcript;
    std::array<std::uint8_t, 256> m_state{};
};

} // namespace qs::fake
