#include "core/actions/TypingRun.h"

#include "core/actions/KeyboardLocks.h"

#include <algorithm>

namespace qs {

TypingRun::TypingRun(KeySender& keys, std::vector<KeyStroke> strokes)
    : m_keys(keys), m_strokes(std::move(strokes)), m_num(NumLockOn(keys)), m_caps(CapsLockOn(keys)),
      m_scroll(ScrollLockState(keys) != 0) {}

bool TypingRun::step(std::size_t count) {
    if (m_done) {
        return true;
    }
    const std::size_t end = m_next + std::min(count, m_strokes.size() - m_next);
    const auto first = m_strokes.begin() + static_cast<std::ptrdiff_t>(m_next);
    const auto last = m_strokes.begin() + static_cast<std::ptrdiff_t>(end);
    for (auto it = first; it != last; ++it) {
        if (it->kind == KeyStroke::Kind::KeyDown) {
            m_held.push_back(it->vk);
        } else if (it->kind == KeyStroke::Kind::KeyUp) {
            if (const auto held = std::find(m_held.rbegin(), m_held.rend(), it->vk); held != m_held.rend()) {
                m_held.erase(std::next(held).base());
            }
        }
    }
    if (first != last) {
        m_keys.sendKeys(std::vector<KeyStroke>(first, last));
    }
    m_next = end;
    if (m_next == m_strokes.size()) {
        finish();
    }
    return m_done;
}

bool TypingRun::pressesAhead(std::uint16_t vk, std::size_t count) const {
    const auto first = m_strokes.begin() + static_cast<std::ptrdiff_t>(m_next);
    const auto last = first + static_cast<std::ptrdiff_t>(std::min(count, m_strokes.size() - m_next));
    return std::any_of(first, last,
                       [vk](const KeyStroke& s) { return s.kind == KeyStroke::Kind::KeyDown && s.vk == vk; });
}

void TypingRun::cancel() {
    if (m_done) {
        return;
    }
    std::vector<KeyStroke> releases;
    for (auto it = m_held.rbegin(); it != m_held.rend(); ++it) {
        releases.push_back({KeyStroke::Kind::KeyUp, *it, 0});
    }
    m_held.clear();
    if (!releases.empty()) {
        m_keys.sendKeys(releases);
    }
    finish();
}

void TypingRun::finish() {
    m_done = true;
    if (NumLockOn(m_keys) != m_num) {
        ToggleNumLock(m_keys);
    }
    if (CapsLockOn(m_keys) != m_caps) {
        ToggleCapsLock(m_keys);
    }
    if ((ScrollLockState(m_keys) != 0) != m_scroll) {
        ToggleScrollLock(m_keys);
    }
}

} // namespace qs
