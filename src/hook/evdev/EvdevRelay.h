#pragma once

#include "hook/common/GestureButtons.h"
#include "hook/common/StrokeRecorder.h"

#include <linux/input.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace qs::hook::evdev {

// What comes out of the relay: frames for the virtual mouse (each ends with its SYN_REPORT) and
// finished strokes, in points relative to the press (the kernel gives motion, not places).
struct RelayOutput {
    std::function<void(const std::vector<input_event>& frame)> emit;
    std::function<void(const std::vector<StrokePoint>& points)> stroke;
};

// Turns the events read from the grabbed pointing devices into what the virtual mouse sends on,
// and strokes. Events are taken a frame at a time per device (up to its SYN_REPORT), so frames of
// two mice never mix. Everything passes unchanged and in order, motion during a stroke included so
// the pointer follows the hand, except the gesture button: its press is held back; a release far
// from the press ends a stroke (reported, the button never seen by the applications), one near it
// is a plain click, sent on as a press frame and a release frame.
class EvdevRelay {
public:
    explicit EvdevRelay(RelayOutput output) : m_output(std::move(output)) {}

    void setButton(std::uint16_t code);
    // Suspended: the gesture button passes like any other (a stroke being drawn is dropped).
    void setSuspended(bool suspended);
    void feed(int device, const input_event& event);
    // The device went away or failed: its unfinished frame is dropped, and a stroke it was
    // drawing with it, so nothing is replayed for a button that may never come up.
    void deviceGone(int device);

    bool holding() const { return m_holder.has_value(); }

private:
    void relayFrame(int device, std::vector<input_event>& frame);
    void cancelStroke();

    RelayOutput m_output;
    std::uint16_t m_code = BTN_RIGHT;
    bool m_suspended = false;
    std::map<int, std::vector<input_event>> m_frames;
    // Devices whose events were lost in the kernel: the rest of their frame is dropped.
    std::map<int, bool> m_dropping;
    std::optional<int> m_holder;
    input_event m_press{};
    StrokePoint m_position;
    StrokeRecorder m_recorder;
};

} // namespace qs::hook::evdev
