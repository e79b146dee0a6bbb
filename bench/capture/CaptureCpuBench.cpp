// CPU time of the capture thread per 500-point stroke, over 100 strokes injected through XTest at
// a mouse's pace, beside a baseline measured in the same run: a
// plain reader thread that holds the same asynchronous grab and takes each event with a
// blocking XNextEvent, the least any grabbing client can do per event.
#include "CaptureBench.h"

#include "platform/x11/X11HookLibrary.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <unistd.h>

namespace qs::bench {
namespace {

constexpr int kStrokePoints = 500;
// A point every millisecond, as a 1000 Hz mouse reports them: each one comes on its own.
constexpr long kPaceUs = 1000;

// Nanoseconds the thread has run, from the scheduler's own account.
std::uint64_t threadCpuNs(long tid) {
    std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/schedstat");
    std::uint64_t ns = 0;
    in >> ns;
    return ns;
}

long threadNamed(const std::string& name) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream in(entry.path() / "comm");
        std::string comm;
        std::getline(in, comm);
        if (comm == name) {
            return std::stol(entry.path().filename().string());
        }
    }
    return 0;
}

// One point every paceUs microseconds, as a mouse reports them.
void injectStroke(Display* injector, long paceUs) {
    XTestFakeMotionEvent(injector, -1, 100, 100, CurrentTime);
    XTestFakeButtonEvent(injector, Button3, True, CurrentTime);
    XFlush(injector);
    auto due = std::chrono::steady_clock::now();
    for (int i = 1; i <= kStrokePoints; ++i) {
        due += std::chrono::microseconds(paceUs);
        std::this_thread::sleep_until(due);
        // A wide zigzag: every point is a new place.
        XTestFakeMotionEvent(injector, -1, 100 + i * 2, 100 + (i % 40) * 5, CurrentTime);
        XFlush(injector);
    }
    XTestFakeButtonEvent(injector, Button3, False, CurrentTime);
    XFlush(injector);
}

class CountingSink final : public qs::HookSink {
public:
    void hookKeyDown(int keyCode) override {
        if (keyCode == qs::hookkey::kStroke) {
            ++strokes;
            if (loop != nullptr) {
                loop->quit();
            }
        }
    }
    void hookKeyUp(int) override {}
    void hookFailed(const std::string&) override {}

    QEventLoop* loop = nullptr;
    int strokes = 0;
};

void CaptureThreadCpuPerStroke(benchmark::State& state) {
    QWidget window;
    qs::x11::X11HookLibrary hook{QStringLiteral(QS_HOOK_LIBRARY_PATH)};
    CountingSink sink;
    if (!hook.InitHook(sink, window.winId())) {
        state.SkipWithError(hook.lastError().c_str());
        return;
    }
    const long tid = threadNamed("qs-capture");
    Display* injector = XOpenDisplay(nullptr);
    if (tid == 0 || injector == nullptr) {
        state.SkipWithError("capture thread or X connection not found");
        hook.EndHook();
        return;
    }
    std::uint64_t total = 0;
    for (auto _ : state) {
        const int before = sink.strokes;
        const std::uint64_t start = threadCpuNs(tid);
        injectStroke(injector, kPaceUs);
        QEventLoop loop;
        sink.loop = &loop;
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        if (sink.strokes == before) {
            loop.exec();
        }
        sink.loop = nullptr;
        if (sink.strokes == before) {
            state.SkipWithError("no stroke notice within 5 s");
            break;
        }
        const std::uint64_t spent = threadCpuNs(tid) - start;
        total += spent;
        state.SetIterationTime(static_cast<double>(spent) * 1e-9);
    }
    XCloseDisplay(injector);
    hook.EndHook();
    recordFigure("capture thread CPU per 500-point stroke, ms",
                 static_cast<double>(total) * 1e-6 / static_cast<double>(state.iterations()));
}

void BaselineReaderCpuPerStroke(benchmark::State& state) {
    Display* reader = XOpenDisplay(nullptr);
    Display* injector = XOpenDisplay(nullptr);
    if (reader == nullptr || injector == nullptr) {
        state.SkipWithError("no X connection");
        return;
    }
    const Window root = DefaultRootWindow(reader);
    XGrabButton(reader, Button3, AnyModifier, root, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                GrabModeAsync, GrabModeAsync, None, None);
    XSync(reader, False);
    std::atomic<long> tid{0};
    std::atomic<int> releases{0};
    std::atomic<bool> quit{false};
    std::thread thread([&] {
        tid = static_cast<long>(gettid());
        while (!quit) {
            XEvent event;
            XNextEvent(reader, &event);
            if (event.type == ButtonRelease) {
                ++releases;
            }
        }
    });
    while (tid == 0) {
        std::this_thread::yield();
    }
    std::uint64_t total = 0;
    for (auto _ : state) {
        const int before = releases;
        const std::uint64_t start = threadCpuNs(tid);
        injectStroke(injector, kPaceUs);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (releases == before && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        if (releases == before) {
            state.SkipWithError("the reader saw no release within 5 s");
            break;
        }
        const std::uint64_t spent = threadCpuNs(tid) - start;
        total += spent;
        state.SetIterationTime(static_cast<double>(spent) * 1e-9);
    }
    // One more stroke wakes the reader so that it sees the request to end.
    quit = true;
    injectStroke(injector, 0);
    thread.join();
    XCloseDisplay(reader);
    XCloseDisplay(injector);
    recordFigure("plain reader thread, same grab, ms",
                 static_cast<double>(total) * 1e-6 / static_cast<double>(state.iterations()));
}

} // namespace

BENCHMARK(BaselineReaderCpuPerStroke)->Iterations(100)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(CaptureThreadCpuPerStroke)->Iterations(100)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace qs::bench
