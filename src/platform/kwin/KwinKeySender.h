#pragma once

#include "platform/KeySender.h"
#include "platform/kwin/WlClipboard.h"

#include <QString>

#include <string>

namespace qs::kwin {

class KwinFakeInput;

// Keys through KWin's fake input, by the keys of the keymap KWin gives the seat. A run of
// characters that the keymap cannot type at its first two levels (accents on a US layout, €...)
// goes through the clipboard: wl-copy, then Ctrl+V in the focused window; the user's clipboard
// comes back afterwards.
class KwinKeySender final : public KeySender {
public:
    // copyProgram, pasteProgram: wl-copy's and wl-paste's paths; empty looks for them on PATH.
    explicit KwinKeySender(KwinFakeInput& input, const QString& copyProgram = {}, const QString& pasteProgram = {});

    void keyEvent(std::uint16_t vk, std::uint8_t scan, std::uint32_t flags) override;
    void sendKeys(const std::vector<KeyStroke>& strokes) override;
    // The lock keys' state is not told on Wayland: 0.
    std::uint8_t keyState(std::uint16_t) override { return 0; }

private:
    bool ready();
    void tap(std::uint32_t keysym);
    bool typeCharacter(char32_t ch);
    void paste(const std::u32string& text);

    KwinFakeInput& m_input;
    WlClipboard m_clipboard;
    bool m_pastedBefore = false;
    bool m_missingTold = false;
};

} // namespace qs::kwin
