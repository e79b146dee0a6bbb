#include "hook/evdev/EvdevRelay.h"

#include <algorithm>

namespace qs::hook::evdev {

namespace {

input_event synReport(const input_event& after) {
    input_event syn{};
    syn.time = after.time;
    syn.type = EV_SYN;
    syn.code = SYN_REPORT;
    return syn;
}

} // namespace

void EvdevRelay::setButton(std::uint16_t code) {
    if (code != m_code) {
        cancelStroke();
        m_code = code;
    }
}

void EvdevRelay::setSuspended(bool suspended) {
    if (suspended) {
        cancelStroke();
    }
    m_suspended = suspended;
}

void EvdevRelay::cancelStroke() {
    m_holder.reset();
    m_recorder.cancel();
}

void EvdevRelay::deviceGone(int device) {
    m_frames.erase(device);
    m_dropping.erase(device);
    if (m_holder == device) {
        cancelStroke();
    }
}

void EvdevRelay::feed(int device, const input_event& event) {
    const bool report = event.type == EV_SYN && event.code == SYN_REPORT;
    if (event.type == EV_SYN && event.code == SYN_DROPPED) {
        // The kernel lost events of this device: what was gathered and what follows up to the
        // next report are no whole frame.
        m_frames[device].clear();
        m_dropping[device] = true;
        return;
    }
    if (m_dropping[device]) {
        if (report) {
            m_dropping[device] = false;
        }
        return;
    }
    std::vector<input_event>& frame = m_frames[device];
    frame.push_back(event);
    if (report) {
        relayFrame(device, frame);
        frame.clear();
    }
}

void EvdevRelay::relayFrame(int device, std::vector<input_event>& frame) {
    const auto isGestureButton = [this](const input_event& e) {
        return !m_suspended && e.type == EV_KEY && e.code == m_code;
    };
    const auto button = std::find_if(frame.begin(), frame.end(), isGestureButton);
    bool swallowed = false;
    bool click = false;
    input_event release{};
    if (button != frame.end()) {
        if (button->value == 1 && !m_holder) {
            m_holder = device;
            m_press = *button;
            m_position = {};
            m_recorder.begin(0, 0);
            swallowed = true;
        } else if (m_holder == device) {
            // The release, or a repeat of the held button.
            swallowed = true;
        }
        // A press of the same button on a second mouse while the first draws passes as it is.
    }
    if (m_holder == device) {
        for (const input_event& e : frame) {
            if (e.type == EV_REL && e.code == REL_X) {
                m_position.x += e.value;
            } else if (e.type == EV_REL && e.code == REL_Y) {
                m_position.y += e.value;
            }
        }
        m_recorder.add(m_position.x, m_position.y);
        if (swallowed && button->value == 0) {
            release = *button;
            m_holder.reset();
            if (m_recorder.finish()) {
                m_output.stroke(m_recorder.points());
            } else {
                click = true;
            }
        }
    }
    if (swallowed) {
        // The scan code that announced the held-back button goes with it.
        frame.erase(std::remove_if(frame.begin(), frame.end(),
                                   [&](const input_event& e) {
                                       return isGestureButton(e) || (e.type == EV_MSC && e.code == MSC_SCAN);
                                   }),
                    frame.end());
    }
    if (frame.size() > 1 || !swallowed) {
        m_output.emit(frame);
    }
    if (click) {
        const input_event syn = synReport(release);
        m_output.emit({m_press, syn});
        m_output.emit({release, syn});
    }
}

} // namespace qs::hook::evdev
