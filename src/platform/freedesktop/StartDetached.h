#pragma once

#include <string>

namespace qs::freedesktop {

// Starts an executable with no arguments, in a session of its own, inheriting the environment,
// the working folder and the standard streams; never through a command shell. The child is
// waited for in the background, so none is left behind as a zombie. False when it cannot be
// started (missing, not executable, not a program the system can run).
//
// A fork would copy the whole program's page tables before the exec, which costs a large
// process several milliseconds on every "P:" action; posix_spawn shares them until the exec.
bool StartDetached(const std::string& program);

} // namespace qs::freedesktop
