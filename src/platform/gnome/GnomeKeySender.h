#pragma once

#include "platform/KeySender.h"
#include "platform/gnome/ShellExtension.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace qs::gnome {

// What the extension types, in order: a key pressed or released (its keysym), or a character
// pasted through the clipboard because no key types it.
enum class TypeStep : std::uint32_t { KeyDown = 0, KeyUp = 1, Paste = 2 };
using TypeSteps = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

// The Shell's virtual keyboard has the keys of the user's layout only: a character on no key of
// a plain layout (anything past ASCII) goes through the clipboard, everything else as keys.
TypeSteps StepsFor(const std::vector<KeyStroke>& strokes);

// Keys and texts through the extension's virtual keyboard. When the extension is missing nothing
// is typed.
class GnomeKeySender final : public KeySender {
public:
    explicit GnomeKeySender(ShellExtension& shell) : m_shell(shell) {}

    void keyEvent(std::uint16_t vk, std::uint8_t scan, std::uint32_t flags) override;
    void sendKeys(const std::vector<KeyStroke>& strokes) override;
    // The lock keys' state is the Shell's alone: 0.
    std::uint8_t keyState(std::uint16_t) override { return 0; }

private:
    ShellExtension& m_shell;
};

} // namespace qs::gnome
