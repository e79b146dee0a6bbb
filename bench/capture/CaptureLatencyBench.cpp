// From the release of the right button to the stroke notice handled on the user-interface
// thread, through the real capture library, over 100 strokes injected like xdotool does; once
// without and once with the trail drawn on screen, which must not slow the notice down.
#include "CaptureBench.h"

#include "platform/x11/ButtonWatch.h"
#include "platform/x11/Compositor.h"
#include "platform/x11/X11HookLibrary.h"
#include "ui/overlay/Trail.h"
#include "ui/overlay/TrailFollower.h"

#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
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

QPoint toQt(qs::ScreenPoint p) {
    return {p.x, p.y};
}

void ReleaseToStrokeNotice(benchmark::State& state) {
    const bool withTrail = state.range(0) != 0;
    QWidget window;
    qs::ui::Trail trail(qs::x11::CompositorRunning());
    qs::ui::TrailFollower follower(trail, {});
    follower.setEnabled(withTrail);
    qs::x11::ButtonWatch watch({[&follower](qs::ScreenPoint p) { follower.pressed(toQt(p)); },
                                [&follower](qs::ScreenPoint p) { follower.moved(toQt(p)); },
                                [&follower] { follower.released(); }});
    if (withTrail && !watch.watch(Button3)) {
        state.SkipWithError("no XInput 2.2 raw events: the trail cannot follow the button");
        return;
    }
    qs::x11::X11HookLibrary hook{QStringLiteral(QS_HOOK_LIBRARY_PATH)};
    TimingSink sink;
    if (!hook.InitHook(sink, window.winId())) {
        state.SkipWithError(hook.lastError().c_str());
        return;
    }
    Display* injector = XOpenDisplay(nullptr);
    std::vector<double> samples;
    int drawn = 0;
    for (auto _ : state) {
        XTestFakeMotionEvent(injector, -1, 200, 200, CurrentTime);
        XTestFakeButtonEvent(injector, Button3, True, CurrentTime);
        XSync(injector, False);
        // The moves come 2 ms apart, as from a fast hand, while the event loop runs; once the last
        // one is out, every point has reached the program (and the trail) before the release.
        QEventLoop drawing;
        int step = 0;
        QTimer mover;
        mover.setInterval(2);
        QObject::connect(&mover, &QTimer::timeout, &drawing, [&] {
            ++step;
            XTestFakeMotionEvent(injector, -1, 200 + 6 * step, 200 + 4 * step, CurrentTime);
            XFlush(injector);
            if (step == 30) {
                mover.stop();
                QTimer::singleShot(30, &drawing, &QEventLoop::quit);
            }
        });
        mover.start();
        drawing.exec();
        drawn += trail.drawing() ? 1 : 0;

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
        const double median = percentile(samples, 0.5);
        qs::bench::recordFigure(withTrail ? "release -> stroke notice with the trail, median ms"
                                          : "release -> stroke notice, median ms",
                                median);
        state.counters["median_ms"] = median;
        state.counters["p99_ms"] = percentile(samples, 0.99);
        // Strokes whose trail was on screen when the button was let go.
        state.counters["trail_shown"] = drawn / static_cast<double>(samples.size());
    }
}
BENCHMARK(ReleaseToStrokeNotice)
    ->ArgName("trail")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(100)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace
