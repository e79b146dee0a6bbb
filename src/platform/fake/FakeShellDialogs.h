#pragma once

#include "platform/ShellDialogs.h"

namespace qs::fake {

// Keeps what the shell handed to the dialogs it asked for, so that a test acts as the user of
// the dialog would.
class FakeShellDialogs final : public ShellDialogs {
public:
    void showShutdown(SessionEnd& shown) override { end = &shown; }
    void showRun(Opener open) override { run = std::move(open); }

    SessionEnd* end = nullptr;
    Opener run;
};

} // namespace qs::fake
