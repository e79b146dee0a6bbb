#include "platform/win32/Win32SessionEnd.h"

#include "platform/win32/WinText.h"

#include <windows.h>

namespace qs::win32 {

namespace {

// A user's token holds the shut-down privilege switched off; shutting down and restarting need
// it on.
Result enableShutdownPrivilege() {
    HANDLE token = nullptr;
    if (OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token) == FALSE) {
        return Result::Failed("le droit d'arrêter l'ordinateur ne se demande pas : " + Describe(GetLastError()));
    }
    TOKEN_PRIVILEGES privileges{};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    const bool looked = LookupPrivilegeValueW(nullptr, SE_SHUTDOWN_NAME, &privileges.Privileges[0].Luid) != FALSE;
    const bool adjusted = looked && AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr) != FALSE;
    const DWORD error = GetLastError();
    CloseHandle(token);
    if (!adjusted) {
        return Result::Failed("le droit d'arrêter l'ordinateur ne se demande pas : " + Describe(error));
    }
    if (error == ERROR_NOT_ALL_ASSIGNED) {
        return Result::Failed("votre compte n'a pas le droit d'arrêter cet ordinateur");
    }
    return Result::Ok();
}

} // namespace

void Win32SessionEnd::request(Choice choice, std::function<void(const Result&)> done) {
    UINT flags = EWX_LOGOFF;
    if (choice != Choice::LogOut) {
        if (const Result allowed = enableShutdownPrivilege(); !allowed) {
            done(allowed);
            return;
        }
        flags = choice == Choice::PowerOff ? EWX_POWEROFF : EWX_REBOOT;
    }
    // Asked, not forced: a program with unsaved work may still say no.
    if (ExitWindowsEx(flags, SHTDN_REASON_MAJOR_OTHER | SHTDN_REASON_MINOR_OTHER | SHTDN_REASON_FLAG_PLANNED) ==
        FALSE) {
        done(Result::Failed("Windows refuse : " + Describe(GetLastError())));
        return;
    }
    done(Result::Ok());
}

} // namespace qs::win32
