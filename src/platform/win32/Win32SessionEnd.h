#pragma once

#include "platform/SessionEnd.h"

namespace qs::win32 {

// Shutting down, restarting and logging out through ExitWindowsEx, for the program's own
// shut-down dialog where the shell's is missing. Windows then asks every program to end, this
// one included, as its own dialog would.
class Win32SessionEnd final : public SessionEnd {
public:
    void request(Choice choice, std::function<void(const Result&)> done) override;
};

} // namespace qs::win32
