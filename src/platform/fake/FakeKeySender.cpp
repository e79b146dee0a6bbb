#include "platform/fake/FakeKeySender.h"

#include "core/library/Utf8.h"

#include <cstdio>
#include <string>

namespace qs::fake {
namespace {

std::string hex(unsigned v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%02X", v);
    return buf;
}

std::string utf8(char32_t c) {
    std::string out;
    AppendUtf8(out, c);
    return out;
}

bool isLock(std::uint16_t vk) {
    return vk == 0x14 || vk == 0x90 || vk == 0x91;
}

} // namespace

void FakeKeySender::pressed(std::uint16_t vk) {
    if (isLock(vk)) {
        m_state[vk] ^= 1u;
    }
}

void FakeKeySender::keyEvent(std::uint16_t vk, std::uint8_t scan, std::uint32_t flags) {
    std::string entry = "key " + hex(vk);
    if (scan != 0) {
        entry += " scan " + hex(scan);
    }
    if ((flags & keyflag::kExtended) != 0) {
        entry += " ext";
    }
    const bool up = (flags & keyflag::kUp) != 0;
    entry += up ? " up" : " down";
    m_transcript.add(entry);
    if (!up) {
        pressed(vk);
    }
}

void FakeKeySender::sendKeys(const std::vector<KeyStroke>& strokes) {
    for (const KeyStroke& s : strokes) {
        switch (s.kind) {
        case KeyStroke::Kind::KeyDown:
            m_transcript.add("press " + hex(s.vk));
            pressed(s.vk);
            break;
        case KeyStroke::Kind::KeyUp:
            m_transcript.add("release " + hex(s.vk));
            break;
        case KeyStroke::Kind::Character:
            m_transcript.add("char " + utf8(s.ch));
            break;
        }
    }
}

} // namespace qs::fake
