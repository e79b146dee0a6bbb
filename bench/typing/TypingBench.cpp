// Typing a "T:" text of ASCII letters through the X11 key sender, chunk by chunk as the program
// does, into a window of its own that records every key press. The goal is at least 20 000
// characters per second, counted when the last press has reached the window.
// Needs an X desktop:  tests/e2e/xdesktop.sh --no-tray -- <this program>
#include "core/actions/KeystrokeNotation.h"
#include "core/actions/TypingRun.h"
#include "platform/x11/X11KeySender.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include <X11/Xlib.h>

namespace {

constexpr std::size_t kChunk = 256;

void TypeAsciiLetters(benchmark::State& state) {
    const auto length = static_cast<std::size_t>(state.range(0));
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        state.SkipWithError("no X display");
        return;
    }
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 200, 100, 0, 0, 0);
    XSelectInput(display, window, KeyPressMask | StructureNotifyMask);
    XMapRaised(display, window);
    for (XEvent e; XWindowEvent(display, window, StructureNotifyMask, &e), e.type != MapNotify;) {
    }
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);

    qs::x11::X11KeySender keys;
    if (!keys.connected()) {
        state.SkipWithError("no XTest");
        return;
    }
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
        text += static_cast<char>('a' + i % 26);
    }
    const std::vector<qs::KeyStroke> strokes = qs::ParseKeystrokes(text).strokes;
    std::size_t received = 0;
    for (auto _ : state) {
        qs::TypingRun run(keys, strokes);
        while (!run.step(kChunk)) {
        }
        std::size_t presses = 0;
        while (presses < length) {
            XEvent e;
            XWindowEvent(display, window, KeyPressMask, &e);
            ++presses;
        }
        received += presses;
    }
    state.counters["chars_per_second"] = benchmark::Counter(static_cast<double>(received), benchmark::Counter::kIsRate);
    XDestroyWindow(display, window);
    XCloseDisplay(display);
}
BENCHMARK(TypeAsciiLetters)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    // The key sender's timers belong to a Qt application; no window of Qt's is shown.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
