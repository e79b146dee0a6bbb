// The start-up baseline: one X connection and the capture library's passive grab, nothing else;
// then it waits to be stopped.
#include "ButtonGrab.h"

#include <cstdio>

#include <unistd.h>

int main() {
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    qs::bench::GrabRightButton(d);
    for (;;) {
        pause();
    }
}
