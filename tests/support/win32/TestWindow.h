#pragma once

// The one window of the Windows stand-in programs of the desktop tests (the text sink, the click
// witness): its class, its window procedure, which ends the message loop when the window goes,
// and the loop. Each program hands over only the messages it answers.
#include <windows.h>

namespace qs::test {

// Answers one message of the test window: true with result set when it took the message, false
// to leave it to Windows' default handling.
using TestMessageHandler = bool (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

struct TestWindowShape {
    const wchar_t* className;
    const wchar_t* title;
    DWORD exStyle;
    DWORD style;
    RECT place;
    HBRUSH background;
    TestMessageHandler handler;
};

inline TestMessageHandler g_testMessageHandler = nullptr;

inline LRESULT CALLBACK TestWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (g_testMessageHandler != nullptr && g_testMessageHandler(window, message, wParam, lParam, result)) {
        return result;
    }
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Registers the class and makes the visible top-level window, brought to the foreground.
inline HWND MakeTestWindow(const TestWindowShape& shape) {
    g_testMessageHandler = shape.handler;
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = TestWindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = shape.background;
    windowClass.lpszClassName = shape.className;
    RegisterClassW(&windowClass);
    HWND window =
        CreateWindowExW(shape.exStyle, shape.className, shape.title, shape.style | WS_VISIBLE, shape.place.left,
                        shape.place.top, shape.place.right - shape.place.left, shape.place.bottom - shape.place.top,
                        nullptr, nullptr, windowClass.hInstance, nullptr);
    SetForegroundWindow(window);
    return window;
}

// Runs the thread's messages until the window is destroyed.
inline int RunTestWindow() {
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}

} // namespace qs::test
