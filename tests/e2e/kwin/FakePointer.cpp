// A user's hand on KWin, through its fake-input protocol (granted to any client by the test's KWin, or
// through a desktop file naming this tool where KWin checks):
//   qs_kwin_pointer COMMAND...     (or the commands one per line on stdin)
// Commands: "move X Y" (absolute, in layout pixels), "press BUTTON", "release BUTTON" (left,
// middle, right), "drag X Y STEPS MS" (moves in STEPS steps from the last place to X Y, MS
// milliseconds apart), "sleep MS". Returns once KWin has handled every command; prints "done"
// after each stdin line, once KWin has handled it.
#include "platform/kwin/KwinFakeInput.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include <linux/input-event-codes.h>

namespace {

std::uint32_t buttonCode(const std::string& name) {
    if (name == "left") {
        return BTN_LEFT;
    }
    if (name == "middle") {
        return BTN_MIDDLE;
    }
    return BTN_RIGHT;
}

} // namespace

int main(int argc, char** argv) {
    qs::kwin::KwinFakeInput input;
    std::string error;
    if (!input.connect(error)) {
        std::fprintf(stderr, "qs_kwin_pointer: %s\n", error.c_str());
        return 1;
    }
    double x = 0;
    double y = 0;
    // 0 once done, 2 for a command it does not know, 1 when KWin closed the connection.
    const auto run = [&input, &x, &y](const std::string& text) {
        std::istringstream command(text);
        std::string verb;
        command >> verb;
        if (verb == "move") {
            command >> x >> y;
            input.moveTo(x, y);
        } else if (verb == "press" || verb == "release") {
            std::string name;
            command >> name;
            input.button(buttonCode(name), verb == "press");
        } else if (verb == "drag") {
            double toX = 0;
            double toY = 0;
            int steps = 1;
            int ms = 0;
            command >> toX >> toY >> steps >> ms;
            const double fromX = x;
            const double fromY = y;
            for (int s = 1; s <= steps; ++s) {
                x = fromX + (toX - fromX) * s / steps;
                y = fromY + (toY - fromY) * s / steps;
                input.moveTo(x, y);
                input.sync();
                std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            }
        } else if (verb == "sleep") {
            int ms = 0;
            command >> ms;
            input.sync();
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        } else {
            std::fprintf(stderr, "qs_kwin_pointer: unknown command %s\n", text.c_str());
            return 2;
        }
        if (!input.sync()) {
            std::fprintf(stderr, "qs_kwin_pointer: KWin closed the connection\n");
            return 1;
        }
        return 0;
    };
    if (argc > 1) {
        for (int i = 1; i < argc; ++i) {
            if (const int failed = run(argv[i]); failed != 0) {
                return failed;
            }
        }
        return 0;
    }
    std::string line;
    while (std::getline(std::cin, line)) {
        if (const int failed = run(line); failed != 0) {
            return failed;
        }
        std::printf("done\n");
        std::fflush(stdout);
    }
    return 0;
}
