#pragma once

#include <cstdint>

namespace qs::x11 {

// The X keysym of a Windows virtual-key code; 0 when the key has none.
std::uint32_t keysymForVirtualKey(std::uint16_t vk);
// The keysym that types a character: Latin-1 directly, others as Unicode keysyms; the control
// characters a text may hold (tab, line break, backspace, escape) as their keys; 0 for others.
std::uint32_t keysymForCharacter(char32_t ch);

} // namespace qs::x11
