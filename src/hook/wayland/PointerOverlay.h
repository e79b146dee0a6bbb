#pragma once

#include "hook/common/GestureButtons.h"

#include <cstdint>
#include <memory>
#include <string>

namespace qs::hook::wayland {

// The capture's own Wayland connection, made and used on the capture thread only: a transparent
// surface over every window that takes the pointer while the gesture button is held, and a
// virtual pointer that hands a press back to whatever window lies under the pointer once the
// surface is gone. Compositors that offer neither the layer shell nor the virtual pointer
// (wlroots protocols) are refused at connect().
class PointerOverlay {
public:
    // What the surface receives, in its own pixels (its top left corner is the output's).
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void overlayEntered(std::int32_t x, std::int32_t y) = 0;
        virtual void overlayMoved(std::int32_t x, std::int32_t y) = 0;
        // evdev button code (BTN_RIGHT 0x111...).
        virtual void overlayButton(std::uint32_t button, bool pressed) = 0;
    };

    explicit PointerOverlay(Listener& listener);
    ~PointerOverlay();
    PointerOverlay(const PointerOverlay&) = delete;
    PointerOverlay& operator=(const PointerOverlay&) = delete;

    // Connects to the compositor of WAYLAND_DISPLAY; false with error (French) when it is not
    // there or lacks what the overlay needs.
    bool connect(std::string& error);
    // The connection's descriptor, to poll for reading between beforePoll and afterPoll.
    int fd() const;
    // Sends what is queued and prepares to read; false when the connection is lost.
    bool beforePoll();
    // Reads (readable) or gives up reading, then hands the events to the listener; false when the
    // connection is lost.
    bool afterPoll(bool readable);

    // Maps the surface over the output that has the focus; the pointer enters it at once.
    void show();
    void hide();
    bool shown() const;

    // Virtual pointer events, sent at once: a motion by nothing makes the compositor look again
    // for the window under the pointer (after hide()), then the button.
    void nudge();
    void sendButton(std::uint32_t button, bool pressed);
    // Waits until the compositor has handled every request sent so far; false when lost.
    bool sync();

    // The connection's objects, which the protocol listeners reach.
    struct State;

private:
    std::unique_ptr<State> m_state;
};

// The evdev code of an X button number, for the compositors' captures and their tests.
using hook::EvdevButton;

} // namespace qs::hook::wayland
