// From the release of the right button to the stroke notice handled on the user-interface
// thread, through the real capture library, over 100 strokes injected like xdotool does.
// Needs an X desktop:  tests/e2e/xdesktop.sh --no-tray -- <this program>
#include "platform/x11/X11HookLibrary.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {

using Clock = std::chrono::steady_clock;

class TimingSink final : public qs::HookSink {
public:
    void hookKeyDown(int keyCode) override {
        if (keyCode == qs::hookkey::kStroke) {
            handledAt = Clock::now();
            handled = true;
            if (loop != nullptr) {
                loop->quit();
            }
        }
    }
    void hookKeyUp(int) override {}
    void hookFailed(const std::string&) override {}

    QEventLoop* loop = nullptr;
    bool handled = false;
    Clock::time_point handledAt;
};

double percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[index];
}

void ReleaseToStrokeNotice(benchmark::State& state) {
    QWidget window;
    qs::x11::X11HookLibrary hook{QStringLiteral(QS_HOOK_LIBRARY_PATH)};
    TimingSink sink;
    if (!hook.InitHook(sink, window.winId())) {
        state.SkipWithError(hook.lastError().c_str());
        return;
    }
    Display* injector = XOpenDisplay(nullptr);
    std::vector<double> samples;
    for (auto _ : state) {
        XTestFakeMotionEvent(injector, -1, 200, 200, CurrentTime);
        XTestFakeButtonEvent(injector, Button3, True, CurrentTime);
        XSync(injector, False);
        for (int i = 1; i <= 30; ++i) {
            XTestFakeMotionEvent(injector, -1, 200 + 6 * i, 200 + 4 * i, CurrentTime);
        }
        XSync(injector, False);
        QCoreApplication::processEvents();

        QEventLoop loop;
        sink.loop = &loop;
        sink.handled = false;
        QTimer::singleShot(2000, &loop, &QEventLoop::quit);
        const auto releasedAt = Clock::now();
        XTestFakeButtonEvent(injector, Button3, False, CurrentTime);
        XFlush(injector);
        if (!sink.handled) {
            loop.exec();
        }
        sink.loop = nullptr;
        if (!sink.handled) {
            state.SkipWithError("no stroke notice within 2 s");
            break;
        }
        const double seconds = std::chrono::duration<double>(sink.handledAt - releasedAt).count();
        state.SetIterationTime(seconds);
        samples.push_back(seconds * 1000.0);
    }
    XCloseDisplay(injector);
    hook.EndHook();
    if (!samples.empty()) {
        state.counters["median_ms"] = percentile(samples, 0.5);
        state.counters["p99_ms"] = percentile(samples, 0.99);
    }
}
BENCHMARK(ReleaseToStrokeNotice)->Iterations(100)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if (std::getenv("DISPLAY") == nullptr) {
        std::fprintf(stderr, "This benchmark needs an X desktop: tests/e2e/xdesktop.sh --no-tray -- %s\n", argv[0]);
        return 0;
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
