#pragma once

#include "platform/Shell.h"

namespace qs::win32 {

// The shell services of the built-in commands on Windows. "P:" targets open through
// ShellExecuteW "open" (never through a command interpreter); the shut-down dialog is the
// shell's own (IShellDispatch::ShutdownWindows), the Run dialog shell32's own (ordinal 61); the
// session locks through LockWorkStation.
class Win32Shell : public Shell {
public:
    Result open(const std::string& target) override;
    Result shutdownDialog() override;
    Result runDialog() override;
    void lockSession(std::function<void(const Result&)> done) override;
};

} // namespace qs::win32
