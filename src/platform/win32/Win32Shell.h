#pragma once

#include "platform/SessionEnd.h"
#include "platform/Shell.h"
#include "platform/ShellDialogs.h"

namespace qs::win32 {

// The shell services of the built-in commands on Windows. "P:" targets open through
// ShellExecuteW "open" (never through a command interpreter); the shut-down dialog is the
// shell's own (IShellDispatch::ShutdownWindows), else the program's own acting through end; the
// Run dialog is shell32's own (ordinal 61); the session locks through LockWorkStation.
class Win32Shell : public Shell {
public:
    Win32Shell(ShellDialogs& dialogs, SessionEnd& end) : m_dialogs(dialogs), m_end(end) {}

    Result open(const std::string& target) override;
    Result shutdownDialog() override;
    Result runDialog() override;
    void lockSession(std::function<void(const Result&)> done) override;

private:
    ShellDialogs& m_dialogs;
    SessionEnd& m_end;
};

} // namespace qs::win32
