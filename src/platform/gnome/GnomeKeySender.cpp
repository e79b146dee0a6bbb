#include "platform/gnome/GnomeKeySender.h"

#include "platform/x11/VirtualKeys.h"

namespace qs::gnome {
namespace {

void key(TypeSteps& steps, TypeStep kind, std::uint32_t keysym) {
    steps.emplace_back(static_cast<std::uint32_t>(kind), keysym);
}

bool onPlainKeys(char32_t ch) {
    return (ch >= 0x20 && ch < 0x7f) || ch == U'\n' || ch == U'\r' || ch == U'\t' || ch == U'\b' || ch == 0x1b;
}

} // namespace

TypeSteps StepsFor(const std::vector<KeyStroke>& strokes) {
    TypeSteps steps;
    for (const KeyStroke& s : strokes) {
        switch (s.kind) {
        case KeyStroke::Kind::KeyDown:
        case KeyStroke::Kind::KeyUp:
            if (const std::uint32_t keysym = x11::keysymForVirtualKey(s.vk); keysym != 0) {
                key(steps, s.kind == KeyStroke::Kind::KeyDown ? TypeStep::KeyDown : TypeStep::KeyUp, keysym);
            }
            break;
        case KeyStroke::Kind::Character:
            if (onPlainKeys(s.ch)) {
                const std::uint32_t keysym = x11::keysymForCharacter(s.ch);
                key(steps, TypeStep::KeyDown, keysym);
                key(steps, TypeStep::KeyUp, keysym);
            } else if (s.ch != 0 && s.ch <= 0x10FFFF && (s.ch < 0xD800 || s.ch > 0xDFFF)) {
                steps.emplace_back(static_cast<std::uint32_t>(TypeStep::Paste), static_cast<std::uint32_t>(s.ch));
            }
            break;
        }
    }
    return steps;
}

void GnomeKeySender::keyEvent(std::uint16_t vk, std::uint8_t, std::uint32_t flags) {
    m_shell.type(StepsFor({{(flags & keyflag::kUp) != 0 ? KeyStroke::Kind::KeyUp : KeyStroke::Kind::KeyDown, vk, 0}}));
}

void GnomeKeySender::sendKeys(const std::vector<KeyStroke>& strokes) {
    m_shell.type(StepsFor(strokes));
}

} // namespace qs::gnome
