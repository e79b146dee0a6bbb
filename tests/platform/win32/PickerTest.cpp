// The options' window picker against real windows of Wine's desktop: a left click names the
// program of the clicked window, the very name the capture library recognises; anything else
// ends the pick empty.
#include "shared/win32/WindowIdentity.h"
#include "platform/OptionsDesktop.h"

#include <QElapsedTimer>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <windows.h>

namespace qs {
namespace {

void runQtFor(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        Sleep(10);
    }
}

INPUT mouse(DWORD flags, POINT at = {}) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    if ((flags & MOUSEEVENTF_MOVE) != 0) {
        input.mi.dx = MulDiv(at.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
        input.mi.dy = MulDiv(at.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
        input.mi.dwFlags |= MOUSEEVENTF_ABSOLUTE;
    }
    return input;
}

INPUT key(WORD vk, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

// True once a visible top-level window of this process other than the target covers the point,
// and has the keyboard: the pick's overlay is up.
bool overlayAt(POINT at, HWND target) {
    HWND top = hook::topLevelAt(at);
    DWORD pid = 0;
    GetWindowThreadProcessId(top, &pid);
    return pid == GetCurrentProcessId() && top != target && IsWindowVisible(top) != FALSE &&
           GetForegroundWindow() == top;
}

// Starts a pick, sends the pointer to the point and then the input once the pick's overlay is
// up, and runs Qt's loop until the pick has ended (at most 5 s): the name it gave, or nothing
// when it never ended.
std::optional<std::string> pickWith(HWND target, POINT at, std::vector<INPUT> input) {
    int argc = 1;
    static char name[] = "test_platform_win32_picker";
    static char* argv[] = {name, nullptr};
    // The real Windows platform, whatever the test preset asks for: the pick needs real windows.
    qputenv("QT_QPA_PLATFORM", "windows");
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;

    auto picker = MakeWindowClassPicker();
    std::optional<std::string> picked;
    picker->pickWindowClass([&picked](const WindowPick& pick) { picked = pick.windowClass; });
    QElapsedTimer shown;
    shown.start();
    while (!overlayAt(at, target) && shown.elapsed() < 5000) {
        runQtFor(20);
    }
    input.insert(input.begin(), mouse(MOUSEEVENTF_MOVE, at));
    for (INPUT& event : input) {
        SendInput(1, &event, sizeof event);
        runQtFor(30);
    }
    QElapsedTimer clock;
    clock.start();
    while (!picked && clock.elapsed() < 5000) {
        runQtFor(20);
    }
    return picked;
}

// A plain window of this process at a known place.
class Target {
public:
    Target() {
        // Of a class of its own: a static control is transparent to the pointer.
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"QsPickTarget";
        RegisterClassW(&windowClass);
        m_window = CreateWindowExW(WS_EX_TOPMOST, windowClass.lpszClassName, L"qs-pick-target", WS_POPUP | WS_VISIBLE,
                                   200, 200, 300, 200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        runQtFor(100);
    }
    ~Target() { DestroyWindow(m_window); }
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;

    HWND window() const { return m_window; }
    static constexpr POINT kInside{350, 300};

private:
    HWND m_window = nullptr;
};

std::string ownProgram() {
    wchar_t path[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring full(path, n);
    return hook::narrow(full.substr(full.find_last_of(L"\\/") + 1));
}

TEST(Win32WindowPicker, NamesTheProgramOfTheClickedWindowAsTheCaptureKnowsIt) {
    const Target target;
    const auto picked =
        pickWith(target.window(), Target::kInside, {mouse(MOUSEEVENTF_LEFTDOWN), mouse(MOUSEEVENTF_LEFTUP)});
    ASSERT_TRUE(picked.has_value()) << "the pick never ended";
    EXPECT_EQ(*picked, ownProgram());
    hook::ExcludedApplications excluded;
    excluded.assign({*picked});
    EXPECT_TRUE(excluded.contains(target.window()));
}

TEST(Win32WindowPicker, EscapeAnotherButtonOrTheDesktopPickNothing) {
    const Target target;
    struct Cancel {
        POINT at;
        std::vector<INPUT> input;
    };
    const std::vector<Cancel> cancels = {
        {Target::kInside, {key(VK_ESCAPE, false), key(VK_ESCAPE, true)}},
        {Target::kInside, {mouse(MOUSEEVENTF_RIGHTDOWN), mouse(MOUSEEVENTF_RIGHTUP)}},
        {POINT{900, 100}, {mouse(MOUSEEVENTF_LEFTDOWN), mouse(MOUSEEVENTF_LEFTUP)}},
    };
    for (std::size_t i = 0; i < cancels.size(); ++i) {
        const auto picked = pickWith(target.window(), cancels[i].at, cancels[i].input);
        ASSERT_TRUE(picked.has_value()) << "pick " << i << " never ended";
        EXPECT_EQ(*picked, "") << "pick " << i;
    }
}

} // namespace
} // namespace qs
