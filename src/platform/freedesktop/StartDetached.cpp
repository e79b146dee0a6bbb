#include "platform/freedesktop/StartDetached.h"

#include <cerrno>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace qs::freedesktop {

bool StartDetached(const std::string& program) {
    posix_spawnattr_t attributes;
    if (posix_spawnattr_init(&attributes) != 0) {
        return false;
    }
    // Its own session: a signal to our process group (Ctrl+C in a terminal) leaves it alone.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    std::string argv0 = program;
    char* argv[] = {argv0.data(), nullptr};
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, program.c_str(), nullptr, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    if (failed != 0) {
        return false;
    }
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

} // namespace qs::freedesktop
