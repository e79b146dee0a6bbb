// A plain Windows program standing for "the application under the pointer": it prints the
// messages of the middle, right and side buttons its window receives, by X button number.
//   mapped <x> <y> <w> <h> | press <n> | release <n> | motion <x> <y> | menu
// With --fullscreen its window covers the whole screen, as a game's does. With
// --drag x y steps dx dy it instead injects a right-button drag through SendInput, as another
// program would, and exits.
#include "support/win32/TestWindow.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace {

void say(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

void send(DWORD flags, int x = 0, int y = 0) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    if ((flags & MOUSEEVENTF_MOVE) != 0) {
        // Absolute coordinates run from 0 to 65535 over the primary screen.
        input.mi.dx = MulDiv(x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
        input.mi.dy = MulDiv(y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
        input.mi.dwFlags |= MOUSEEVENTF_ABSOLUTE;
    }
    SendInput(1, &input, sizeof input);
    Sleep(5);
}

int drag(char* argv[]) {
    const int x = std::atoi(argv[0]);
    const int y = std::atoi(argv[1]);
    const int steps = std::atoi(argv[2]);
    const int dx = std::atoi(argv[3]);
    const int dy = std::atoi(argv[4]);
    send(MOUSEEVENTF_MOVE, x, y);
    send(MOUSEEVENTF_RIGHTDOWN);
    for (int i = 1; i <= steps; ++i) {
        send(MOUSEEVENTF_MOVE, x + i * dx, y + i * dy);
    }
    send(MOUSEEVENTF_RIGHTUP);
    return 0;
}

int sideButton(WPARAM wParam) {
    return GET_XBUTTON_WPARAM(wParam) == XBUTTON1 ? 8 : 9;
}

// What the witness tells of the buttons it gets; the right button's release goes on to Windows,
// which follows it with the context menu message.
bool witnessMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    result = 0;
    switch (message) {
    case WM_RBUTTONDOWN:
        say("press 3");
        return true;
    case WM_RBUTTONUP:
        say("release 3");
        return false;
    case WM_MBUTTONDOWN:
        say("press 2");
        return true;
    case WM_MBUTTONUP:
        say("release 2");
        return true;
    case WM_XBUTTONDOWN:
        say("press " + std::to_string(sideButton(wParam)));
        result = TRUE;
        return true;
    case WM_XBUTTONUP:
        say("release " + std::to_string(sideButton(wParam)));
        result = TRUE;
        return true;
    case WM_MOUSEMOVE:
        if ((wParam & (MK_RBUTTON | MK_MBUTTON | MK_XBUTTON1 | MK_XBUTTON2)) != 0) {
            POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            ClientToScreen(window, &p);
            say("motion " + std::to_string(p.x) + " " + std::to_string(p.y));
        }
        return true;
    case WM_CONTEXTMENU:
        say("menu");
        return true;
    default:
        return false;
    }
}

} // namespace

int main(int argc, char* argv[]) {
    // Lines end in \n alone: the test scripts read them on Linux.
    _setmode(_fileno(stdout), _O_BINARY);
    if (argc == 7 && std::string(argv[1]) == "--drag") {
        return drag(argv + 2);
    }
    const bool fullscreen = argc == 2 && std::string(argv[1]) == "--fullscreen";
    const RECT place = fullscreen ? RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}
                                  : RECT{500, 200, 800, 400};
    const HWND window =
        qs::test::MakeTestWindow({L"QsClickWitness", L"qs-click-witness", WS_EX_TOPMOST, WS_POPUP, place,
                                  static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)), witnessMessage});
    UpdateWindow(window);
    RECT client{};
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    say("mapped " + std::to_string(origin.x) + " " + std::to_string(origin.y) + " " + std::to_string(client.right) +
        " " + std::to_string(client.bottom));
    return qs::test::RunTestWindow();
}
