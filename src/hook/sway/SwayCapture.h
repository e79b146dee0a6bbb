#pragma once

#include "hook/common/CaptureShared.h"
#include "hook/common/EntryPoints.h"
#include "hook/common/StrokeRecorder.h"
#include "hook/sway/SwayBindings.h"
#include "hook/sway/SwayIpc.h"
#include "hook/wayland/PointerOverlay.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace qs::hook::sway {

// The capture of gesture-button strokes on sway, without privileges and without touching the
// user's configuration: two bindings added over sway's IPC (the press and, for a press the
// overlay could not take in time, the release) tell that the button went down over a window;
// the overlay then takes the pointer until the button comes up. A press that stays a click, or
// that belongs to its window (excluded application, fullscreen window, a hold for a drag), is
// handed back to the window under the pointer through the virtual pointer, the bindings lifted
// meanwhile. The bindings carry no modifier, so Ctrl (or any modifier) with the button gives it
// its normal use. Everything runs on a thread of its own; notices go to notify from there.
class SwayCapture final : private CaptureShared, private wayland::PointerOverlay::Listener {
public:
    // kind: QS_HOOK_KEY_DOWN with 67 (a stroke is finished) or QS_HOOK_FAILED (capture ended;
    // error() says why). Called on the capture thread.
    using Notify = std::function<void(int kind, int code)>;

    explicit SwayCapture(Notify notify);
    ~SwayCapture() override;
    SwayCapture(const SwayCapture&) = delete;
    SwayCapture& operator=(const SwayCapture&) = delete;

    // Connects to sway (SWAYSOCK) and the compositor (WAYLAND_DISPLAY), adds the bindings and
    // starts the thread; false with error() when one of them is missing or another capture runs
    // in the session. Nothing is left bound or open then.
    bool start();
    // Lifts the bindings, ends the thread. Safe to call twice.
    void stop();
    bool running() const { return m_thread.joinable() && !ended(); }
    // True: the button is the applications' entirely; false: captured again.
    void suspend(bool suspended);
    // Applied at once when running, kept for later starts. False when sway refused the new
    // button's bindings; error() says why.
    bool setOptions(const CaptureOptions& options);

    const LastStroke& lastStroke() const { return m_last; }
    std::string error() const { return CaptureShared::error(); }
    // Where the pointer was last seen by the overlay, in layout pixels.
    std::optional<StrokePoint> lastPointer() const;

private:
    enum class Press { None, Waiting, Drawing };
    struct OverlayEvent {
        enum class Kind { Entered, Moved, Button } kind;
        std::int32_t x = 0;
        std::int32_t y = 0;
        std::uint32_t button = 0;
        bool pressed = false;
    };

    void overlayEntered(std::int32_t x, std::int32_t y) override;
    void overlayMoved(std::int32_t x, std::int32_t y) override;
    void overlayButton(std::uint32_t button, bool pressed) override;

    bool bind(unsigned button, std::string& error);
    // Lifts the bindings for a moment (a press handed on); the user's own stay replaced.
    void unbind();
    // Lifts the bindings for good (the end, a suspension, another button): the user's own
    // bindings of the button come back, and the lock file no longer says the button is bound.
    void giveBack();
    UserBindings readUserBindings(const std::string& buttonName);
    void restoreUserBindings(const std::string& buttonName);
    void liftStaleBindings();
    void writeMarker(const std::string& text);
    void run();
    void runCommands();
    void apply(Command command);
    void handleBinding(const std::string& payload);
    void handleOverlay(const OverlayEvent& event);
    void onEntered(std::int32_t x, std::int32_t y);
    void finish();
    // Gives the press to the window under the pointer; held: the button is still down.
    void handOn(bool held);
    int msUntilHold() const;
    void fail(const std::string& message);
    void closeAll();
    void setPointer(StrokePoint p);

    Notify m_notify;
    LastStroke m_last;
    CaptureOptions m_options;
    std::thread m_thread;

    // Owned by the thread while it runs.
    SwayIpc m_commands;
    SwayIpc m_events;
    std::unique_ptr<wayland::PointerOverlay> m_overlay;
    int m_wake = -1;
    int m_lock = -1;
    unsigned m_boundButton = 0;
    // The user's bindings that the capture's replace, read from sway's config before binding.
    std::string m_userButton;
    UserBindings m_user;
    bool m_suspended = false;
    bool m_quit = false;
    Press m_press = Press::None;
    StrokePoint m_origin;
    StrokeRecorder m_recorder;
    std::chrono::steady_clock::time_point m_pressedAt;
    std::vector<OverlayEvent> m_overlayEvents;
    CaptureOptions m_current;

    // Under m_mutex.
    std::deque<std::pair<std::uint64_t, Command>> m_queue;
    std::optional<StrokePoint> m_pointer;
};

// The sway binding names of an X button number ("button3"); empty for one sway cannot bind.
std::string SwayButtonName(unsigned xButton);

} // namespace qs::hook::sway
