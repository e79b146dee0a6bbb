#pragma once

#include "platform/KeySender.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qs {

// A parsed text typed a chunk at a time, so that a long text leaves the program free to handle
// its events between chunks and can be stopped part way. It keeps the lock keys as
// SendKeysKeepLocks does: their states are noted when the run is made and put back when it
// ends, finished or cancelled.
class TypingRun {
public:
    TypingRun(KeySender& keys, std::vector<KeyStroke> strokes);

    // Sends up to count further strokes; true once the whole text is sent and the locks are back.
    bool step(std::size_t count);
    // Ends the text now: the keys it holds down are released, the locks put back.
    void cancel();
    bool done() const { return m_done; }
    // True when the next count strokes press the key vk.
    bool pressesAhead(std::uint16_t vk, std::size_t count) const;
    std::size_t sent() const { return m_next; }

private:
    void finish();

    KeySender& m_keys;
    std::vector<KeyStroke> m_strokes;
    std::size_t m_next = 0;
    std::vector<std::uint16_t> m_held; // pressed by the text and not yet released, in order
    bool m_num;
    bool m_caps;
    bool m_scroll;
    bool m_done = false;
};

} // namespace qs
