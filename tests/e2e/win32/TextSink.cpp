// A plain Windows text window for the desktop tests of the whole program: the text typed into
// it is written (UTF-8) to the file given as second argument at every change.
//   TextSink.exe <title> <file>
// Started with no argument (as a "P:" action starts a program) it writes "started" to the file
// named by QS_STARTED_MARK and ends. With --visible <title> it ends with 0 when a window of that
// title is on screen, else 1.
#include "support/win32/TestWindow.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <windows.h>

namespace {

std::wstring g_file;
HWND g_edit = nullptr;

void writeUtf8(const std::wstring& file, const std::wstring& text) {
    const int n =
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), bytes.data(), n, nullptr, nullptr);
    HANDLE h = CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(h);
    }
}

bool sinkMessage(HWND, UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
    switch (message) {
    case WM_COMMAND:
        if (HIWORD(wParam) == EN_CHANGE) {
            const int length = GetWindowTextLengthW(g_edit);
            std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
            GetWindowTextW(g_edit, text.data(), length + 1);
            text.resize(static_cast<std::size_t>(length));
            writeUtf8(g_file, text);
        }
        result = 0;
        return true;
    case WM_SETFOCUS:
        SetFocus(g_edit);
        result = 0;
        return true;
    default:
        return false;
    }
}

} // namespace

int wmain(int argc, wchar_t* argv[]) {
    if (argc == 3 && std::wstring(argv[1]) == L"--visible") {
        const HWND found = FindWindowW(nullptr, argv[2]);
        return found != nullptr && IsWindowVisible(found) != FALSE ? 0 : 1;
    }
    if (argc < 3) {
        const wchar_t* mark = _wgetenv(L"QS_STARTED_MARK");
        if (mark != nullptr) {
            writeUtf8(mark, L"started");
        }
        return 0;
    }
    g_file = argv[2];
    const HWND window =
        qs::test::MakeTestWindow({L"QsTextSink", argv[1], 0, WS_OVERLAPPEDWINDOW, RECT{20, 20, 420, 420},
                                  reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1), sinkMessage});
    RECT client{};
    GetClientRect(window, &client);
    g_edit = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL, 0, 0, client.right,
                             client.bottom, window, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetFocus(g_edit);
    writeUtf8(g_file, L"");
    return qs::test::RunTestWindow();
}
