#pragma once

#include <cstdint>
#include <vector>

namespace qs {

// Flags of one key event, as the Windows keyboard-event service knows them.
namespace keyflag {
inline constexpr std::uint32_t kDown = 0;
inline constexpr std::uint32_t kExtended = 1;
inline constexpr std::uint32_t kUp = 2;
} // namespace keyflag

// One step of a typed text, after the keystroke notation has been parsed.
struct KeyStroke {
    enum class Kind { KeyDown, KeyUp, Character };
    Kind kind = Kind::Character;
    std::uint16_t vk = 0; // Windows virtual-key code for KeyDown / KeyUp
    char32_t ch = 0;      // the character for Character
    friend bool operator==(const KeyStroke&, const KeyStroke&) = default;
};

// Input injected into the system's input stream, received by whatever window has the focus.
// When the desktop cannot inject input the calls do nothing.
class KeySender {
public:
    virtual ~KeySender() = default;

    // One key event: Windows virtual-key code, scan code and keyflag bits.
    virtual void keyEvent(std::uint16_t vk, std::uint8_t scan, std::uint32_t flags) = 0;
    // Types a parsed text in order. Characters arrive as typed whatever the keyboard layout.
    virtual void sendKeys(const std::vector<KeyStroke>& strokes) = 0;
    // The state byte of a key as GetKeyboardState reports it: bit 0 = toggled (lock keys),
    // bit 7 = held down. 0 when unknown.
    virtual std::uint8_t keyState(std::uint16_t vk) = 0;
};

} // namespace qs
