// The release baseline, the floor of any program that acts on a release: one X connection holding
// the capture library's grab, and the stamp program started with posix_spawn, as the program
// starts a "P:" program, the moment a release of the right button is read. Nothing else: no
// toolkit, no recognition, no status line.
#include "ButtonGrab.h"

#include <csignal>
#include <cstdio>

#include <spawn.h>

extern char** environ;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <stamp program>\n", argv[0]);
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    qs::bench::GrabRightButton(d);
    // The ended stamps are reaped by the system, not by a thread of ours.
    std::signal(SIGCHLD, SIG_IGN);
    // The same call as the program's: a session of its own.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    char* stampArgv[] = {argv[1], nullptr};
    for (;;) {
        XEvent ev;
        XNextEvent(d, &ev);
        if (ev.type == ButtonRelease && ev.xbutton.button == Button3) {
            pid_t pid = 0;
            posix_spawn(&pid, argv[1], nullptr, &attributes, stampArgv, environ);
        }
    }
}
