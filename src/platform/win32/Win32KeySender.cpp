#include "platform/win32/Win32KeySender.h"

#include <windows.h>

namespace qs::win32 {

namespace {

INPUT keyInput(WORD vk, WORD scan, DWORD flags) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.wScan = scan;
    input.ki.dwFlags = flags;
    return input;
}

void addKey(std::vector<INPUT>& out, WORD vk, bool down) {
    const auto scan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    out.push_back(keyInput(vk, scan, down ? 0 : KEYEVENTF_KEYUP));
}

void addUnicode(std::vector<INPUT>& out, char32_t ch) {
    // Beyond the basic plane a character goes as its two UTF-16 halves.
    wchar_t units[2];
    int n = 1;
    if (ch >= 0x10000) {
        const char32_t v = ch - 0x10000;
        units[0] = static_cast<wchar_t>(0xD800 + (v >> 10));
        units[1] = static_cast<wchar_t>(0xDC00 + (v & 0x3FF));
        n = 2;
    } else {
        units[0] = static_cast<wchar_t>(ch);
    }
    for (int i = 0; i < n; ++i) {
        out.push_back(keyInput(0, static_cast<WORD>(units[i]), KEYEVENTF_UNICODE));
        out.push_back(keyInput(0, static_cast<WORD>(units[i]), KEYEVENTF_UNICODE | KEYEVENTF_KEYUP));
    }
}

// shiftHeld: whether Shift is down at this point of the text.
void addCharacter(std::vector<INPUT>& out, char32_t ch, bool shiftHeld) {
    const SHORT scan = ch < 0x10000 ? VkKeyScanW(static_cast<wchar_t>(ch)) : SHORT{-1};
    const auto shifts = static_cast<unsigned>(scan >> 8) & 0xFFU;
    // No key, or a key that needs more than Shift, Ctrl and Alt (layout-specific shift states).
    if (scan == -1 || (shifts & ~0x7U) != 0) {
        addUnicode(out, ch);
        return;
    }
    const auto vk = static_cast<WORD>(scan & 0xFF);
    bool shift = (shifts & 1U) != 0;
    // Caps Lock inverts Shift for letters; the text keeps its own case.
    if ((GetKeyState(VK_CAPITAL) & 1) != 0 && IsCharAlphaW(static_cast<wchar_t>(ch)) != FALSE) {
        shift = !shift;
    }
    const bool ctrl = (shifts & 2U) != 0;
    const bool alt = (shifts & 4U) != 0;
    if (shift != shiftHeld) {
        addKey(out, VK_SHIFT, shift);
    }
    if (ctrl) {
        addKey(out, VK_CONTROL, true);
    }
    if (alt) {
        addKey(out, VK_MENU, true);
    }
    addKey(out, vk, true);
    addKey(out, vk, false);
    if (alt) {
        addKey(out, VK_MENU, false);
    }
    if (ctrl) {
        addKey(out, VK_CONTROL, false);
    }
    if (shift != shiftHeld) {
        addKey(out, VK_SHIFT, shiftHeld);
    }
}

void send(std::vector<INPUT>& inputs) {
    if (!inputs.empty()) {
        SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    }
}

} // namespace

void Win32KeySender::keyEvent(std::uint16_t vk, std::uint8_t scan, std::uint32_t flags) {
    DWORD f = 0;
    if ((flags & keyflag::kExtended) != 0) {
        f |= KEYEVENTF_EXTENDEDKEY;
    }
    if ((flags & keyflag::kUp) != 0) {
        f |= KEYEVENTF_KEYUP;
    }
    std::vector<INPUT> inputs{keyInput(vk, scan, f)};
    send(inputs);
}

void Win32KeySender::sendKeys(const std::vector<KeyStroke>& strokes) {
    std::vector<INPUT> inputs;
    bool shiftHeld = (GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0;
    for (const KeyStroke& s : strokes) {
        const bool isShift = s.vk == VK_SHIFT || s.vk == VK_LSHIFT || s.vk == VK_RSHIFT;
        switch (s.kind) {
        case KeyStroke::Kind::KeyDown:
            addKey(inputs, s.vk, true);
            shiftHeld = shiftHeld || isShift;
            break;
        case KeyStroke::Kind::KeyUp:
            addKey(inputs, s.vk, false);
            shiftHeld = shiftHeld && !isShift;
            break;
        case KeyStroke::Kind::Character:
            addCharacter(inputs, s.ch, shiftHeld);
            break;
        }
    }
    send(inputs);
}

std::uint8_t Win32KeySender::keyState(std::uint16_t vk) {
    const SHORT state = GetKeyState(vk);
    return static_cast<std::uint8_t>(((state & 0x8000) != 0 ? 0x80 : 0) | (state & 1));
}

} // namespace qs::win32
