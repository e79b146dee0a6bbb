// The Win32 back-end against real windows of Wine's desktop: the same promises the fakes and the
// X11 back-end keep, where Wine implements the call.
#include "platform/fake/FakeShellDialogs.h"
#include "platform/win32/Win32Desktop.h"
#include "platform/win32/Win32KeySender.h"
#include "platform/win32/Win32SessionEnd.h"
#include "platform/win32/Win32Shell.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <windows.h>

namespace qs::win32 {
namespace {

// Lets this thread's windows handle what was sent to them until done() holds (at most 5 s).
bool pumpUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < end) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != FALSE) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return done();
}

WindowId id(HWND h) {
    return static_cast<WindowId>(reinterpret_cast<std::uintptr_t>(h));
}

// A top-level window holding an edit control, in this process.
class TestWindow {
public:
    TestWindow() {
        m_top = CreateWindowExW(0, L"STATIC", L"qs-backend-test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 400, 300,
                                nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        m_edit = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 10, 10, 300, 30, m_top,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
        SetForegroundWindow(m_top);
        SetFocus(m_edit);
        const auto shown = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
        pumpUntil([shown] { return std::chrono::steady_clock::now() >= shown; });
    }
    ~TestWindow() { DestroyWindow(m_top); }
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    HWND top() const { return m_top; }
    HWND edit() const { return m_edit; }
    std::wstring text() const {
        wchar_t buffer[256] = {};
        GetWindowTextW(m_edit, buffer, 256);
        return buffer;
    }

private:
    HWND m_top = nullptr;
    HWND m_edit = nullptr;
};

TEST(Win32Desktop, FindsWindowsAndTheirParentsAndChangesTheirShowState) {
    const TestWindow w;
    Win32Desktop desktop;
    RECT r{};
    GetWindowRect(w.edit(), &r);
    const ScreenPoint inEdit{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    EXPECT_EQ(desktop.windowAt(inEdit), id(w.edit()));
    EXPECT_EQ(desktop.parentOf(id(w.edit())), id(w.top()));
    EXPECT_EQ(desktop.parentOf(id(w.top())), 0U);
    EXPECT_EQ(desktop.showState(0), ShowState::Unknown);
    EXPECT_EQ(desktop.showState(id(w.top())), ShowState::Normal);

    SetCursorPos(inEdit.x, inEdit.y);
    EXPECT_TRUE(pumpUntil([&] { return desktop.cursorPos() == inEdit; }));

    const struct {
        ShowState asked;
        ShowState seen;
    } steps[] = {{ShowState::Maximised, ShowState::Maximised},
                 {ShowState::Normal, ShowState::Normal},
                 {ShowState::Minimised, ShowState::Minimised},
                 {ShowState::Normal, ShowState::Normal},
                 {ShowState::Unknown, ShowState::Normal}};
    for (const auto& step : steps) {
        desktop.showWindow(id(w.top()), step.asked);
        EXPECT_TRUE(pumpUntil([&] { return desktop.showState(id(w.top())) == step.seen; }))
            << static_cast<int>(step.asked);
    }
    // A window that is gone: nothing happens, nothing breaks.
    desktop.showWindow(0x7ffffff0U, ShowState::Maximised);
    EXPECT_EQ(desktop.showState(0x7ffffff0U), ShowState::Unknown);
}

// Two windows of another program (the desktop-wide commands leave this program's own alone).
class OtherWindows {
public:
    OtherWindows() {
        for (const wchar_t* title : {L"qs-other-a", L"qs-other-b"}) {
            std::wstring command = L"\"" + sinkPath() + L"\" " + title + L" NUL";
            STARTUPINFOW startup{};
            startup.cb = sizeof startup;
            PROCESS_INFORMATION process{};
            if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                               &process) != FALSE) {
                m_processes.push_back(process.hProcess);
                CloseHandle(process.hThread);
            }
            HWND found = nullptr;
            pumpUntil([&] { return (found = FindWindowW(L"QsTextSink", title)) != nullptr; });
            m_windows.push_back(found);
        }
    }
    ~OtherWindows() {
        for (HANDLE p : m_processes) {
            TerminateProcess(p, 0);
            WaitForSingleObject(p, 5000);
            CloseHandle(p);
        }
    }
    OtherWindows(const OtherWindows&) = delete;
    OtherWindows& operator=(const OtherWindows&) = delete;

    bool ready() const { return m_windows.size() == 2 && m_windows[0] != nullptr && m_windows[1] != nullptr; }
    RECT rect(std::size_t i) const {
        RECT r{};
        GetWindowRect(m_windows[i], &r);
        return r;
    }
    bool iconic(std::size_t i) const { return IsIconic(m_windows[i]) != FALSE; }

private:
    static std::wstring sinkPath() {
        std::wstring path = L"Z:" + std::wstring(QS_TEXT_SINK, QS_TEXT_SINK + sizeof(QS_TEXT_SINK) - 1);
        for (wchar_t& c : path) {
            c = c == L'/' ? L'\\' : c;
        }
        return path;
    }
    std::vector<HANDLE> m_processes;
    std::vector<HWND> m_windows;
};

TEST(Win32Desktop, ArrangesAndPutsAwayTheOtherProgramsWindows) {
    const OtherWindows others;
    ASSERT_TRUE(others.ready());
    Win32Desktop desktop;

    ASSERT_TRUE(desktop.tile(false));
    // Side by side: one row, no overlap.
    EXPECT_TRUE(pumpUntil([&] {
        const RECT a = others.rect(0);
        const RECT b = others.rect(1);
        return a.top == b.top && (a.right <= b.left || b.right <= a.left);
    }));
    ASSERT_TRUE(desktop.tile(true));
    // One above the other.
    EXPECT_TRUE(pumpUntil([&] {
        const RECT a = others.rect(0);
        const RECT b = others.rect(1);
        return a.left == b.left && (a.bottom <= b.top || b.bottom <= a.top);
    }));
    ASSERT_TRUE(desktop.cascade());
    // Stepped: neither corner on the other.
    EXPECT_TRUE(pumpUntil([&] {
        const RECT a = others.rect(0);
        const RECT b = others.rect(1);
        return a.left != b.left && a.top != b.top;
    }));

    ASSERT_TRUE(desktop.showDesktop(true));
    EXPECT_TRUE(pumpUntil([&] { return others.iconic(0) && others.iconic(1); }));
    ASSERT_TRUE(desktop.showDesktop(false));
    EXPECT_TRUE(pumpUntil([&] { return !others.iconic(0) && !others.iconic(1); }));
}

TEST(Win32KeySender, TypesTextWhateverTheLayoutHoldsAndKeepsItsCase) {
    const TestWindow w;
    Win32KeySender keys;
    using K = KeyStroke::Kind;
    const auto ch = [](char32_t c) { return KeyStroke{K::Character, 0, c}; };
    // Letters, a shifted sign, characters no US key types (a Unicode event), one beyond the
    // basic plane, and a character typed while the text holds Shift down.
    keys.sendKeys({ch(U'S'), ch(U'a'), ch(U'!'), ch(U'\u00e9'), ch(U'\u20ac'), ch(U'\U0001F600'),
                   KeyStroke{K::KeyDown, 0x10, 0}, ch(U'b'), KeyStroke{K::KeyUp, 0x10, 0}});
    const std::wstring expected = L"Sa!\u00e9\u20ac\U0001F600b";
    EXPECT_TRUE(pumpUntil([&] { return w.text() == expected; }));
    EXPECT_EQ(w.text(), expected);
}

TEST(Win32KeySender, LockKeysReadBackAfterAToggle) {
    const TestWindow w;
    Win32KeySender keys;
    const std::uint8_t before = keys.keyState(0x14) & 1U;
    keys.keyEvent(0x14, 0x3A, keyflag::kDown);
    keys.keyEvent(0x14, 0x3A, keyflag::kUp);
    EXPECT_TRUE(pumpUntil([&] { return (keys.keyState(0x14) & 1U) != before; }));
    keys.keyEvent(0x14, 0x3A, keyflag::kDown);
    keys.keyEvent(0x14, 0x3A, keyflag::kUp);
    EXPECT_TRUE(pumpUntil([&] { return (keys.keyState(0x14) & 1U) == before; }));
}

bool underWine() {
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

TEST(Win32Shell, OpensWhatExistsAndSaysWhyNotTheRest) {
    fake::FakeShellDialogs dialogs;
    Win32SessionEnd end;
    Win32Shell shell(dialogs, end);
    const std::string missing = "Z:\\no\\such\\folder\\program.exe";
    const Result refused = shell.open(missing);
    EXPECT_FALSE(refused);
    EXPECT_NE(refused.message().find("introuvable"), std::string::npos) << refused.message();
    EXPECT_FALSE(shell.open(""));

    // Wine's shell object has no shut-down dialog: the program's own stands in, acting through
    // the Win32 power calls.
    EXPECT_TRUE(shell.shutdownDialog());
    if (underWine()) {
        EXPECT_EQ(dialogs.end, &end);
    }
}

} // namespace
} // namespace qs::win32
