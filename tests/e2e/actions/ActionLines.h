#pragma once

#include "core/actions/ActionDispatcher.h"

namespace qs::e2e {

// Runs one ActionString per line of stdin through dispatcher, answering "done" on stdout after
// each, and ends the application's event loop settleMs after stdin closes (what the last action
// started, such as keys still being typed, finishes meanwhile). Returns the loop's exit code.
int RunActionLines(ActionDispatcher& dispatcher, int settleMs);

} // namespace qs::e2e
