#pragma once

#include "platform/KeySender.h"

#include <string>
#include <string_view>
#include <vector>

namespace qs {

// Virtual-key codes of the keys the notation and the built-in commands use.
namespace vk {
inline constexpr std::uint16_t kBack = 0x08;
inline constexpr std::uint16_t kTab = 0x09;
inline constexpr std::uint16_t kReturn = 0x0D;
inline constexpr std::uint16_t kShift = 0x10;
inline constexpr std::uint16_t kControl = 0x11;
inline constexpr std::uint16_t kMenu = 0x12; // Alt
inline constexpr std::uint16_t kCapital = 0x14;
inline constexpr std::uint16_t kNumLock = 0x90;
inline constexpr std::uint16_t kScroll = 0x91;
} // namespace vk

// The most a {KEY n} may repeat: enough for any real text, small enough that a typo such as
// {TAB 99999} cannot flood the focused window.
inline constexpr int kMaxRepeat = 255;

struct KeystrokeParse {
    std::vector<KeyStroke> strokes;
    std::string error; // empty when the text is well formed; French, for the status line
    bool ok() const { return error.empty(); }
};

// Parses a text in the keystroke notation into key strokes: "+", "^" and "%" hold Shift, Ctrl
// and Alt for the next key or parenthesised group, "~" is Enter, braces name a key ({TAB},
// {F5}, {TAB 3}) or quote a character ({+}, {{}, {}}); a line break (CR LF, CR or LF) is one
// Enter; everything else is typed as the character itself. Input is UTF-8. A malformed text
// gives no strokes and an error.
KeystrokeParse ParseKeystrokes(std::string_view text);

} // namespace qs
