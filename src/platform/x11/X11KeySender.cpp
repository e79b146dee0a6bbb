#include "platform/x11/X11KeySender.h"

// Qt before the X headers: Xlib's Bool and Status macros break Qt's own headers.
#include <QTimer>

#include "platform/x11/VirtualKeys.h"
#include "platform/x11/XDisplay.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <map>
#include <optional>
#include <thread>

namespace qs::x11 {
namespace {

// Qt clients pick a changed keyboard mapping up late; give them this long before taking a
// spare keycode back.
constexpr std::chrono::milliseconds kRestoreDelay{150};

constexpr std::uint16_t kCaps = 0x14;
constexpr std::uint16_t kNum = 0x90;
constexpr std::uint16_t kScroll = 0x91;

const char* indicatorName(std::uint16_t vk) {
    switch (vk) {
    case kCaps:
        return "Caps Lock";
    case kNum:
        return "Num Lock";
    case kScroll:
        return "Scroll Lock";
    default:
        return nullptr;
    }
}

} // namespace

struct X11KeySender::Impl {
    XDisplay x{XDisplay::Connection::SharedForRequests};
    bool xtest = false;
    bool xkb = false;
    std::vector<KeyCode> spares; // keycodes with no symbol at all, free to borrow
    bool sparesScanned = false;
    std::map<KeySym, KeyCode> borrowed;
    // Where each keysym sits in the layout active when the text began.
    struct Place {
        KeyCode code;
        bool shift;
    };
    std::map<KeySym, Place> activeKeys;
    QTimer restoreTimer;
    std::chrono::steady_clock::time_point lastUse;
    bool scrollBefore = false;
    // While a text is sent: no round trip per key (the events go out together and one sync
    // ends the text), the locked modifiers read once, and Shift held across calls.
    bool batching = false;
    std::optional<unsigned int> lockedCache;
    int shiftDepth = 0;

    Impl() {
        if (!x) {
            return;
        }
        int event = 0;
        int error = 0;
        int major = 0;
        int minor = 0;
        xtest = XTestQueryExtension(x.get(), &event, &error, &major, &minor) != 0;
        int opcode = 0;
        major = XkbMajorVersion;
        minor = XkbMinorVersion;
        xkb = XkbQueryExtension(x.get(), &opcode, &event, &error, &major, &minor) != 0;
        restoreTimer.setSingleShot(true);
        restoreTimer.setInterval(kRestoreDelay);
        QObject::connect(&restoreTimer, &QTimer::timeout, [this] { giveBack(); });
    }

    ~Impl() {
        if (!borrowed.empty()) {
            XSync(x.get(), False);
            const auto waited = std::chrono::steady_clock::now() - lastUse;
            if (waited < kRestoreDelay) {
                std::this_thread::sleep_for(kRestoreDelay - waited);
            }
            giveBack();
        }
    }

    bool usable() const { return x && xtest; }

    void scanSpares() {
        sparesScanned = true;
        int minCode = 0;
        int maxCode = 0;
        XDisplayKeycodes(x.get(), &minCode, &maxCode);
        int perCode = 0;
        KeySym* map = XGetKeyboardMapping(x.get(), static_cast<KeyCode>(minCode), maxCode - minCode + 1, &perCode);
        if (map == nullptr) {
            return;
        }
        for (int code = maxCode; code >= minCode; --code) {
            bool empty = true;
            for (int i = 0; i < perCode; ++i) {
                empty = empty && map[(code - minCode) * perCode + i] == NoSymbol;
            }
            if (empty) {
                spares.push_back(static_cast<KeyCode>(code));
            }
        }
        XFree(map);
    }

    void giveBack() {
        restoreTimer.stop();
        for (const auto& [sym, code] : borrowed) {
            KeySym none = NoSymbol;
            XChangeKeyboardMapping(x.get(), code, 1, &none, 1);
            spares.push_back(code);
        }
        borrowed.clear();
        XSync(x.get(), False);
    }

    // A keycode that types sym on its first level (second too, so Shift changes nothing).
    KeyCode borrow(KeySym sym) {
        if (const auto it = borrowed.find(sym); it != borrowed.end()) {
            return it->second;
        }
        if (!sparesScanned) {
            scanSpares();
        }
        if (spares.empty() && !borrowed.empty()) {
            // Every spare is in use: let the clients read what was typed, then start over.
            XSync(x.get(), False);
            std::this_thread::sleep_for(kRestoreDelay);
            giveBack();
        }
        if (spares.empty()) {
            return 0;
        }
        const KeyCode code = spares.back();
        spares.pop_back();
        KeySym syms[2] = {sym, sym};
        XChangeKeyboardMapping(x.get(), code, 2, syms, 1);
        XSync(x.get(), False);
        borrowed[sym] = code;
        return code;
    }

    void noteUse() {
        lastUse = std::chrono::steady_clock::now();
        if (!borrowed.empty()) {
            restoreTimer.start();
        }
    }

    // The keys of the active group (the layout the user switched to, not the keymap's first):
    // the first key that types each keysym unshifted, else the first that types it with Shift.
    // Read again before each text and key event, as the user may switch layouts in between.
    void readActiveGroup() {
        activeKeys.clear();
        XkbStateRec state{};
        if (!xkb || XkbGetState(x.get(), XkbUseCoreKbd, &state) != Success) {
            return;
        }
        // Caps Lock is lifted while a character is typed; Num Lock stays as the user left it.
        const unsigned int held = state.locked_mods & ~static_cast<unsigned int>(LockMask);
        int minCode = 0;
        int maxCode = 0;
        XDisplayKeycodes(x.get(), &minCode, &maxCode);
        for (const bool shift : {false, true}) {
            const unsigned int mods = held | (shift ? static_cast<unsigned int>(ShiftMask) : 0u);
            for (int code = minCode; code <= maxCode; ++code) {
                unsigned int consumed = 0;
                KeySym sym = NoSymbol;
                if (XkbLookupKeySym(x.get(), static_cast<KeyCode>(code), XkbBuildCoreState(mods, state.group),
                                    &consumed, &sym) != 0 &&
                    sym != NoSymbol) {
                    activeKeys.try_emplace(sym, Place{static_cast<KeyCode>(code), shift});
                }
            }
        }
    }

    KeyCode codeFor(KeySym sym) {
        if (const auto it = activeKeys.find(sym); it != activeKeys.end()) {
            return it->second.code;
        }
        const KeyCode code = XKeysymToKeycode(x.get(), sym);
        return code != 0 ? code : borrow(sym);
    }

    void fake(KeyCode code, bool down) { XTestFakeKeyEvent(x.get(), code, down ? True : False, CurrentTime); }

    bool indicator(std::uint16_t vk) const {
        const char* name = indicatorName(vk);
        if (name == nullptr || !xkb) {
            return false;
        }
        Bool on = False;
        if (XkbGetNamedIndicator(x.get(), x.atom(name), nullptr, &on, nullptr, nullptr) == 0) {
            return false;
        }
        return on != False;
    }

    void key(std::uint16_t vk, bool down) {
        const KeySym sym = keysymForVirtualKey(vk);
        if (sym == NoSymbol) {
            return;
        }
        if (vk == kScroll && down) {
            scrollBefore = indicator(kScroll);
        }
        const KeyCode code = codeFor(sym);
        if (code != 0) {
            fake(code, down);
        }
        if (vk == kCaps || vk == kNum) {
            lockedCache.reset();
        }
        if (batching && vk != kScroll) {
            return;
        }
        XSync(x.get(), False);
        // Many keymaps bind nothing to Scroll Lock: then the light is the lock, switch it here.
        if (vk == kScroll && !down && xkb && indicator(kScroll) == scrollBefore) {
            XkbSetNamedIndicator(x.get(), x.atom("Scroll Lock"), True, scrollBefore ? False : True, False, nullptr);
            XSync(x.get(), False);
        }
    }

    unsigned int lockedMods() {
        if (lockedCache) {
            return *lockedCache;
        }
        XkbStateRec state{};
        if (!xkb || XkbGetState(x.get(), XkbUseCoreKbd, &state) != Success) {
            return 0;
        }
        if (batching) {
            lockedCache = state.locked_mods;
        }
        return state.locked_mods;
    }

    void character(char32_t ch, bool shiftHeld) {
        const KeySym sym = keysymForCharacter(ch);
        if (sym == NoSymbol) {
            return;
        }
        KeyCode code = 0;
        bool shifted = false;
        if (const auto it = activeKeys.find(sym); it != activeKeys.end()) {
            code = it->second.code;
            shifted = it->second.shift;
        } else {
            code = borrow(sym);
        }
        if (code == 0) {
            return;
        }
        // Caps Lock would turn "a" into "A": lift it for the character only.
        const bool capsLocked = (lockedMods() & LockMask) != 0;
        if (capsLocked) {
            XkbLockModifiers(x.get(), XkbUseCoreKbd, LockMask, 0);
        }
        const KeyCode shift = XKeysymToKeycode(x.get(), XK_Shift_L);
        const bool addShift = shifted && !shiftHeld && shift != 0;
        if (addShift) {
            fake(shift, true);
        }
        fake(code, true);
        fake(code, false);
        if (addShift) {
            fake(shift, false);
        }
        if (capsLocked) {
            XkbLockModifiers(x.get(), XkbUseCoreKbd, LockMask, LockMask);
        }
        if (!batching) {
            XSync(x.get(), False);
        }
    }
};

X11KeySender::X11KeySender() : m_impl(std::make_unique<Impl>()) {}
X11KeySender::~X11KeySender() = default;

bool X11KeySender::connected() const {
    return m_impl->usable();
}

void X11KeySender::keyEvent(std::uint16_t vk, std::uint8_t, std::uint32_t flags) {
    if (!m_impl->usable()) {
        return;
    }
    m_impl->readActiveGroup();
    m_impl->key(vk, (flags & keyflag::kUp) == 0);
    m_impl->noteUse();
}

void X11KeySender::sendKeys(const std::vector<KeyStroke>& strokes) {
    if (!m_impl->usable()) {
        return;
    }
    m_impl->readActiveGroup();
    Impl& d = *m_impl;
    d.batching = true;
    d.lockedCache.reset();
    for (const KeyStroke& s : strokes) {
        switch (s.kind) {
        case KeyStroke::Kind::KeyDown:
            d.shiftDepth += (s.vk == 0x10) ? 1 : 0;
            d.key(s.vk, true);
            break;
        case KeyStroke::Kind::KeyUp:
            d.shiftDepth -= (s.vk == 0x10 && d.shiftDepth > 0) ? 1 : 0;
            d.key(s.vk, false);
            break;
        case KeyStroke::Kind::Character:
            d.character(s.ch, d.shiftDepth > 0);
            break;
        }
    }
    d.batching = false;
    d.lockedCache.reset();
    // One round trip for the whole chunk: the server has every event when this returns.
    XSync(d.x.get(), False);
    d.noteUse();
}

std::uint8_t X11KeySender::keyState(std::uint16_t vk) {
    if (!m_impl->x) {
        return 0;
    }
    if (indicatorName(vk) != nullptr) {
        return m_impl->indicator(vk) ? 1 : 0;
    }
    const KeySym sym = keysymForVirtualKey(vk);
    const KeyCode code = sym != NoSymbol ? XKeysymToKeycode(m_impl->x.get(), sym) : 0;
    if (code == 0) {
        return 0;
    }
    char keys[32] = {};
    XQueryKeymap(m_impl->x.get(), keys);
    return (static_cast<unsigned char>(keys[code / 8]) & (1u << (code % 8))) != 0 ? 0x80 : 0;
}

} // namespace qs::x11
