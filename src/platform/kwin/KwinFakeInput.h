#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace qs::kwin {

// A connection to KWin's fake-input protocol (org_kde_kwin_fake_input): pointer motion, buttons
// and keys sent as if from a device. KWin offers it only to a program whose installed desktop
// file names the interface (X-KDE-Wayland-Interfaces), so connect() may find it missing. Keys go
// by the keymap KWin gives the seat's keyboard, read at connect().
class KwinFakeInput {
public:
    // A key of the keymap and whether Shift gives the wanted symbol.
    struct Key {
        std::uint32_t code = 0; // evdev code
        bool shift = false;
    };

    KwinFakeInput();
    ~KwinFakeInput();
    KwinFakeInput(const KwinFakeInput&) = delete;
    KwinFakeInput& operator=(const KwinFakeInput&) = delete;

    // Connects to WAYLAND_DISPLAY; false with error (French) when KWin is not there or refuses the
    // interface. Safe to call again after a failure.
    bool connect(std::string& error);
    bool connected() const;

    void moveTo(double x, double y);
    // evdev button code (BTN_RIGHT 0x111...).
    void button(std::uint32_t code, bool pressed);
    void key(std::uint32_t code, bool pressed);
    // Waits until KWin has handled everything sent so far; false when the connection is lost.
    bool sync();

    // The key that types a keysym at the first or the Shift level of the first layout; none when
    // the keymap has no such key.
    std::optional<Key> keyFor(std::uint32_t keysym) const;
    std::uint32_t shiftCode() const;

    struct State;

private:
    std::unique_ptr<State> m_state;
};

} // namespace qs::kwin
