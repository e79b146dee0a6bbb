#include "hook/common/Capture.h"
#include "hook/common/HookWatch.h"
#include "hook/common/KeyRelay.h"
#include "hook/include/QuillstormHook.h"
#include "shared/win32/WindowIdentity.h"

#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <windows.h>

namespace qs::hook {

namespace {

constexpr WPARAM kStrokeCode = 67;
// Marks the clicks the capture replays itself, so that its own hook lets them pass. Input that
// other programs inject carries their own tag (or none) and counts as the user's.
constexpr ULONG_PTR kReplayTag = 0x51534B52;
constexpr UINT kCommandMessage = WM_APP + 1;
constexpr UINT kReplayMessage = WM_APP + 2;
constexpr UINT kWatchPeriodMs = 1000;

bool ctrlDown() {
    return (GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0;
}

// How Windows speaks of an X button number: the hook's messages and SendInput's flags.
struct ButtonMessages {
    UINT down = WM_RBUTTONDOWN;
    UINT up = WM_RBUTTONUP;
    // The side buttons share their messages and are told apart by this (XBUTTON1, XBUTTON2).
    WORD side = 0;
    DWORD downFlag = MOUSEEVENTF_RIGHTDOWN;
    DWORD upFlag = MOUSEEVENTF_RIGHTUP;
};

ButtonMessages messagesOf(unsigned button) {
    switch (button) {
    case 2:
        return {WM_MBUTTONDOWN, WM_MBUTTONUP, 0, MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP};
    case 8:
        return {WM_XBUTTONDOWN, WM_XBUTTONUP, XBUTTON1, MOUSEEVENTF_XDOWN, MOUSEEVENTF_XUP};
    case 9:
        return {WM_XBUTTONDOWN, WM_XBUTTONUP, XBUTTON2, MOUSEEVENTF_XDOWN, MOUSEEVENTF_XUP};
    default:
        return {};
    }
}

enum class Edge { None, Press, Release };

Edge edgeOf(WPARAM message, const MSLLHOOKSTRUCT& info, unsigned button) {
    const ButtonMessages b = messagesOf(button);
    if (message != b.down && message != b.up) {
        return Edge::None;
    }
    if (b.side != 0 && HIWORD(info.mouseData) != b.side) {
        return Edge::None;
    }
    return message == b.down ? Edge::Press : Edge::Release;
}

// Tagged, so the hook lets them through to the window under the pointer.
void sendButton(unsigned button, bool press, bool release) {
    const ButtonMessages b = messagesOf(button);
    INPUT inputs[2] = {};
    UINT n = 0;
    for (const DWORD flag : {press ? b.downFlag : 0UL, release ? b.upFlag : 0UL}) {
        if (flag == 0) {
            continue;
        }
        INPUT& input = inputs[n++];
        input.type = INPUT_MOUSE;
        input.mi.dwFlags = flag;
        input.mi.mouseData = b.side;
        input.mi.dwExtraInfo = kReplayTag;
    }
    SendInput(n, inputs, sizeof(INPUT));
}

} // namespace

// The capture on Windows: low-level mouse and keyboard hooks. A low-level hook procedure runs on
// the thread that installed it, inside that thread's message loop, so the hooks get a thread of
// their own: a busy user-interface thread never delays the pointer, and Windows never finds the
// hooks slow. Refused when Windows refuses the hooks or another capture runs in the session; new
// options are never refused, a low-level hook sharing every button with the other programs.
struct Win32Capture final : CaptureThread {
    explicit Win32Capture(LastStroke& last) : m_last(last) {}

    bool begin(std::uint32_t window) override;
    bool post(Command command) override;
    void releaseResources() override;
    bool optionsTaken() const override { return true; }

    void run();
    bool installHooks();
    void removeHooks();
    bool mouse(WPARAM message, const MSLLHOOKSTRUCT& info);
    bool press(const MSLLHOOKSTRUCT& info);
    void keyboard(WPARAM message, const KBDLLHOOKSTRUCT& info);
    void abandonStroke();
    void endHold();
    void holdElapsed();
    void applyOptions();
    void watch();
    void apply(Command command);
    void notify(UINT message, WPARAM code) const;
    void tellStroke();
    void fail(const std::string& message);
    void finish(bool started);

    static LRESULT CALLBACK mouseProc(int code, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK keyboardProc(int code, WPARAM wParam, LPARAM lParam);

    LastStroke& m_last;
    HWND m_target = nullptr;
    UINT m_failedMessage = 0;
    UINT m_strokeMessage = 0;
    HANDLE m_instance = nullptr;

    // Under m_mutex.
    DWORD m_threadId = 0;
    bool m_started = false;

    // Hook thread only.
    HHOOK m_mouseHook = nullptr;
    HHOOK m_keyboardHook = nullptr;
    bool m_suspended = false;
    bool m_quit = false;
    CaptureOptions m_current;
    ExcludedApplications m_excluded;
    // The button whose release is still to come for a stroke abandoned while it was down: its
    // press reached nobody. 0 for none.
    unsigned m_swallowButton = 0;
    // Running while a press waits to become a drag of the application (holdToDragMs).
    UINT_PTR m_holdTimer = 0;
    POINT m_press{};
    // Whether the window was last told that a stroke began (and not yet that it ended).
    bool m_strokeTold = false;
    StrokeRecorder m_recorder;
    KeyRelay m_keys;
    HookWatch m_watch{GetTickCount()};

    // A low-level hook procedure gets no context of its own; one capture runs per process and
    // only its hook thread reads this.
    static Win32Capture* s_active;
};

Win32Capture* Win32Capture::s_active = nullptr;

void Win32Capture::notify(UINT message, WPARAM code) const {
    PostMessageW(m_target, message, code, 0);
}

// The program cannot see the gesture button while the hook swallows it, so it learns here when a
// press is taken for a stroke and when that press is over, whatever ended it.
void Win32Capture::tellStroke() {
    const bool open = m_recorder.recording();
    if (open == m_strokeTold) {
        return;
    }
    m_strokeTold = open;
    LPARAM at = 0;
    if (open) {
        const auto x = static_cast<std::uint16_t>(static_cast<std::int16_t>(m_press.x));
        const auto y = static_cast<std::uint16_t>(static_cast<std::int16_t>(m_press.y));
        at = static_cast<LPARAM>(static_cast<std::uint32_t>(x) | (static_cast<std::uint32_t>(y) << 16U));
    }
    PostMessageW(m_target, m_strokeMessage, open ? QS_HOOK_STROKE_BEGIN : QS_HOOK_STROKE_END, at);
}

void Win32Capture::fail(const std::string& message) {
    setError(message);
    notify(m_failedMessage, 0);
}

LRESULT CALLBACK Win32Capture::mouseProc(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && s_active != nullptr &&
        s_active->mouse(wParam, *reinterpret_cast<const MSLLHOOKSTRUCT*>(lParam))) {
        return 1;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK Win32Capture::keyboardProc(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && s_active != nullptr) {
        s_active->keyboard(wParam, *reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam));
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The hook procedures only record and post: Windows drops a low-level hook that answers slowly,
// so the replay of a click and every notice happen after the procedure has returned.
bool Win32Capture::mouse(WPARAM message, const MSLLHOOKSTRUCT& info) {
    m_watch.seen(GetTickCount());
    if (info.dwExtraInfo == kReplayTag) {
        return false;
    }
    if (m_swallowButton != 0 && edgeOf(message, info, m_swallowButton) == Edge::Release) {
        m_swallowButton = 0;
        return true;
    }
    if (message == WM_MOUSEMOVE) {
        if (m_recorder.recording()) {
            m_recorder.add(info.pt.x, info.pt.y);
            const std::int64_t dx = info.pt.x - m_press.x;
            const std::int64_t dy = info.pt.y - m_press.y;
            if (dx * dx + dy * dy > std::int64_t{kClickRadius} * kClickRadius) {
                endHold();
            }
        }
        return false;
    }
    switch (edgeOf(message, info, m_current.button)) {
    case Edge::Press:
        return press(info);
    case Edge::Release: {
        endHold();
        if (!m_recorder.recording()) {
            return false;
        }
        m_recorder.add(info.pt.x, info.pt.y);
        const bool stroke = m_recorder.finish();
        tellStroke();
        if (stroke) {
            m_last.store(m_recorder.points());
            notify(WM_KEYDOWN, kStrokeCode);
        } else {
            PostThreadMessageW(GetCurrentThreadId(), kReplayMessage, m_current.button, 0);
        }
        return true;
    }
    case Edge::None:
        break;
    }
    return false;
}

bool Win32Capture::press(const MSLLHOOKSTRUCT& info) {
    // A press while a stroke is still open means its release never reached us: that stroke is
    // dropped and this press answered like any other.
    m_recorder.cancel();
    endHold();
    tellStroke();
    if (m_swallowButton == m_current.button) {
        m_swallowButton = 0;
    }
    if (m_suspended || m_keys.held(Modifier::Ctrl) || ctrlDown()) {
        return false;
    }
    if (!m_excluded.empty() || m_current.fullscreenPassThrough) {
        HWND top = topLevelAt(info.pt);
        if (m_excluded.contains(top) || (m_current.fullscreenPassThrough && isFullscreen(top))) {
            return false;
        }
    }
    m_recorder.begin(info.pt.x, info.pt.y);
    m_press = info.pt;
    tellStroke();
    if (m_current.holdToDragMs > 0) {
        m_holdTimer = SetTimer(nullptr, 0, static_cast<UINT>(m_current.holdToDragMs), nullptr);
    }
    return true;
}

void Win32Capture::endHold() {
    if (m_holdTimer != 0) {
        KillTimer(nullptr, m_holdTimer);
        m_holdTimer = 0;
    }
}

void Win32Capture::holdElapsed() {
    endHold();
    if (!m_recorder.recording()) {
        return;
    }
    // Held still: the application gets its press now, then the moves and the release as they
    // come, so the drag is its own.
    m_recorder.cancel();
    tellStroke();
    sendButton(m_current.button, true, false);
}

void Win32Capture::keyboard(WPARAM message, const KBDLLHOOKSTRUCT& info) {
    m_watch.seen(GetTickCount());
    Modifier modifier;
    switch (info.vkCode) {
    case VK_CONTROL:
    case VK_LCONTROL:
    case VK_RCONTROL:
        modifier = Modifier::Ctrl;
        break;
    case VK_SHIFT:
    case VK_LSHIFT:
    case VK_RSHIFT:
        modifier = Modifier::Shift;
        break;
    default:
        return;
    }
    const bool pressed = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
    const KeyOutcome outcome =
        pressed ? m_keys.press(modifier, info.vkCode, m_recorder.recording()) : m_keys.release(modifier, info.vkCode);
    if (outcome.abandonStroke) {
        abandonStroke();
    }
    if (outcome.keyDown != 0) {
        notify(WM_KEYDOWN, static_cast<WPARAM>(outcome.keyDown));
    }
    if (outcome.keyUp != 0) {
        notify(WM_KEYUP, static_cast<WPARAM>(outcome.keyUp));
    }
}

void Win32Capture::abandonStroke() {
    endHold();
    if (!m_recorder.recording()) {
        return;
    }
    m_recorder.cancel();
    tellStroke();
    // The application under the pointer never saw the press; a lone release would open its
    // context menu.
    m_swallowButton = m_current.button;
}

void Win32Capture::applyOptions() {
    CaptureOptions wanted = requested();
    if (wanted.button != m_current.button) {
        abandonStroke();
    }
    m_current = std::move(wanted);
    m_excluded.assign(m_current.excludedClasses);
    if (m_current.holdToDragMs == 0) {
        endHold();
    }
}

bool Win32Capture::installHooks() {
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&Win32Capture::mouseProc), &module);
    m_mouseHook = SetWindowsHookExW(WH_MOUSE_LL, &Win32Capture::mouseProc, module, 0);
    if (m_mouseHook == nullptr) {
        return false;
    }
    m_keyboardHook = SetWindowsHookExW(WH_KEYBOARD_LL, &Win32Capture::keyboardProc, module, 0);
    if (m_keyboardHook == nullptr) {
        removeHooks();
        return false;
    }
    return true;
}

void Win32Capture::removeHooks() {
    if (m_mouseHook != nullptr) {
        UnhookWindowsHookEx(m_mouseHook);
        m_mouseHook = nullptr;
    }
    if (m_keyboardHook != nullptr) {
        UnhookWindowsHookEx(m_keyboardHook);
        m_keyboardHook = nullptr;
    }
}

void Win32Capture::watch() {
    LASTINPUTINFO last{};
    last.cbSize = sizeof last;
    if (GetLastInputInfo(&last) == FALSE) {
        return;
    }
    const DWORD now = GetTickCount();
    switch (m_watch.check(now, last.dwTime)) {
    case HookWatch::Verdict::Fine:
        return;
    case HookWatch::Verdict::Reinstall:
        abandonStroke();
        removeHooks();
        if (installHooks()) {
            m_watch.reinstalled(now);
            return;
        }
        fail("Windows a retiré la capture des gestes et refuse de la rétablir : elle est arrêtée.");
        break;
    case HookWatch::Verdict::GiveUp:
        fail("Windows a retiré la capture des gestes et ne lui rend plus la souris : elle est arrêtée.");
        break;
    }
    m_quit = true;
}

void Win32Capture::apply(Command command) {
    switch (command) {
    case Command::Suspend:
        abandonStroke();
        m_suspended = true;
        break;
    case Command::Resume:
        m_suspended = false;
        setError({});
        break;
    case Command::Options:
        applyOptions();
        break;
    case Command::Quit:
        m_quit = true;
        break;
    }
}

void Win32Capture::finish(bool started) {
    {
        const std::lock_guard lock(m_mutex);
        m_started = started;
        m_ended = !started;
    }
    m_changed.notify_all();
}

void Win32Capture::run() {
    MSG message;
    // The thread's message queue exists from here on, so commands posted to it are kept.
    PeekMessageW(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
    {
        const std::lock_guard lock(m_mutex);
        m_threadId = GetCurrentThreadId();
    }
    applyOptions();
    s_active = this;
    if (!installHooks()) {
        s_active = nullptr;
        setError("Windows refuse la capture des gestes (crochet de la souris ou du clavier refusé, erreur " +
                 std::to_string(GetLastError()) + ").");
        finish(false);
        return;
    }
    m_watch.seen(GetTickCount());
    const UINT_PTR timer = SetTimer(nullptr, 0, kWatchPeriodMs, nullptr);
    finish(true);

    while (!m_quit && GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.hwnd != nullptr) {
            DispatchMessageW(&message);
            continue;
        }
        switch (message.message) {
        case kCommandMessage:
            apply(static_cast<Command>(message.wParam));
            done(static_cast<std::uint64_t>(message.lParam));
            break;
        case kReplayMessage:
            sendButton(static_cast<unsigned>(message.wParam), true, true);
            break;
        case WM_TIMER:
            if (message.wParam == m_holdTimer) {
                holdElapsed();
            } else {
                watch();
            }
            break;
        default:
            break;
        }
    }
    KillTimer(nullptr, timer);
    endHold();
    removeHooks();
    m_recorder.cancel();
    tellStroke();
    s_active = nullptr;
    end();
}

bool Win32Capture::post(Command command) {
    return postAndWait(command, [this](Command posted, std::uint64_t id) {
        return PostThreadMessageW(m_threadId, kCommandMessage, static_cast<WPARAM>(posted), static_cast<LPARAM>(id)) !=
               FALSE;
    });
}

bool Win32Capture::begin(std::uint32_t window) {
    m_target = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window));
    if (IsWindow(m_target) == FALSE) {
        setError("La capture des gestes n'a aucune fenêtre à prévenir (fenêtre inconnue).");
        return false;
    }
    m_failedMessage = RegisterWindowMessageA(QS_HOOK_FAILED_MESSAGE);
    m_strokeMessage = RegisterWindowMessageA(QS_HOOK_STROKE_MESSAGE);
    SetLastError(ERROR_SUCCESS);
    m_instance = CreateMutexA(nullptr, FALSE, QS_HOOK_INSTANCE_MUTEX);
    if (m_instance == nullptr || GetLastError() == ERROR_ALREADY_EXISTS) {
        if (m_instance != nullptr) {
            CloseHandle(m_instance);
            m_instance = nullptr;
        }
        setError("Quillstorm est déjà lancé dans cette session : une seule capture des gestes à la fois.");
        return false;
    }
    m_thread = std::thread([this] { run(); });
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return m_started || m_ended; });
    if (m_started) {
        return true;
    }
    lock.unlock();
    stopThread();
    return false;
}

void Win32Capture::releaseResources() {
    if (m_instance != nullptr) {
        CloseHandle(m_instance);
        m_instance = nullptr;
    }
}

Capture& theCapture() {
    // Never destroyed: at process exit Windows has already ended the hook thread and removed its
    // hooks before the library is unloaded, and joining a dead thread there could hang the exit.
    static auto* capture = new Capture(
        [](LastStroke& last) -> std::unique_ptr<CaptureThread> { return std::make_unique<Win32Capture>(last); });
    return *capture;
}

} // namespace qs::hook
