#pragma once

#include "platform/KeySender.h"

#include <memory>

namespace qs::x11 {

// Key events and typed text through the XTest extension, lock states from the XKB indicators.
// Keys are those of the layout (XKB group) active at the time, so a text comes out as written
// whichever of the user's layouts is on. Characters that layout lacks are typed on a spare
// keycode mapped for the purpose and given back some time after the text (clients read the new
// mapping lazily). Typed letters keep their case whatever Caps Lock says. Without an X server
// or XTest the calls do nothing.
class X11KeySender : public KeySender {
public:
    X11KeySender();
    ~X11KeySender() override;

    bool connected() const;

    void keyEvent(std::uint16_t vk, std::uint8_t scan, std::uint32_t flags) override;
    void sendKeys(const std::vector<KeyStroke>& strokes) override;
    std::uint8_t keyState(std::uint16_t vk) override;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace qs::x11
