#include "platform/ConsoleText.h"

#include "platform/win32/WinText.h"

#include <array>
#include <cstdio>
#include <string>

#include <windows.h>

namespace qs {

namespace {

// The handle to write to, found once per stream: the program's own, else the console of the
// window that started it, else none.
HANDLE streamHandle(ConsoleStream stream) {
    static std::array<HANDLE, 2> handles{nullptr, nullptr};
    static std::array<bool, 2> found{false, false};
    const auto index = static_cast<std::size_t>(stream);
    if (found[index]) {
        return handles[index];
    }
    found[index] = true;
    HANDLE own = GetStdHandle(stream == ConsoleStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    if (own != nullptr && own != INVALID_HANDLE_VALUE) {
        handles[index] = own;
        return own;
    }
    // Attached already (the other stream did it) answers ERROR_ACCESS_DENIED.
    if (AttachConsole(ATTACH_PARENT_PROCESS) == FALSE && GetLastError() != ERROR_ACCESS_DENIED) {
        return nullptr;
    }
    HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
    handles[index] = console == INVALID_HANDLE_VALUE ? nullptr : console;
    return handles[index];
}

} // namespace

void WriteConsoleText(ConsoleStream stream, std::string_view utf8) {
    // What the C library holds for the stream goes first, so that the order stays.
    std::fflush(stream == ConsoleStream::Output ? stdout : stderr);
    HANDLE handle = streamHandle(stream);
    if (handle == nullptr) {
        return;
    }
    DWORD mode = 0;
    DWORD written = 0;
    if (GetConsoleMode(handle, &mode) != FALSE) {
        const std::wstring wide = win32::Wide(utf8);
        WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    } else {
        WriteFile(handle, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
    }
}

} // namespace qs
