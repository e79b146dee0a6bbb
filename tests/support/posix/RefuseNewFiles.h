#pragma once

#include "platform/posix/SystemCalls.h"

#include <cerrno>

namespace qs::test {

// Steers the calls so that every folder refuses a new file, named or not, as one the user may not
// write to does; unlike a real read-only folder, it binds root too.
inline void RefuseNewFiles(posix::SystemCalls& calls) {
    calls.openUnnamed = [](const char*) {
        errno = EACCES;
        return -1;
    };
    calls.mkstemp = [](char*) {
        errno = EACCES;
        return -1;
    };
}

} // namespace qs::test
