// What a user feels on a real X desktop, each figure beside a baseline measured in the same run:
//  - exec -> capture ready: from starting the program to the moment its passive grab of the
//    right button holds, against a Qt Widgets program that opens its one X connection and takes
//    the same grab (a program of plain Xlib doing the same is shown too, as the floor);
//  - exec -> first action: a stroke drawn the moment the grab holds, from the start of the program
//    to the start of the "P:" program the stroke opens, against the release baseline started the
//    same way;
//  - release -> action started: from the release of a recognised stroke to the start of the
//    "P:" program it opens, against a plain Xlib program that holds the same grab and starts the
//    same program with posix_spawn, as the program does, as soon as it reads the release;
//  - the processor time of the program per 500-point stroke, against the Qt Widgets baseline
//    that receives the same grabbed events;
//  - idle: the processor time and resident memory of the started program left alone for 10 s
//    (past its start-up fades), and its resident memory once each of its windows has been opened
//    and closed, against the same of the Qt Widgets baseline, and of that baseline once it has
//    shown and hidden one painted window as the program's start-up fade does.
// Needs an X desktop with a window manager:  tests/e2e/xdesktop.sh -- <this program>
#include "DesktopSupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace qs::bench;
using namespace std::chrono_literals;

struct Figures {
    std::vector<double> program;
    std::vector<double> baseline;
    std::vector<double> paintedBaseline; // idle figures only: the baseline that painted a window once
};
Figures g_startUp;
Figures g_firstAction;
std::vector<double> g_firstActionGrab; // when the program's grab held, in the same runs
Figures g_release;
std::vector<double> g_bareStartUp; // the grab from a program without Qt: the floor of any program
Figures g_strokeCpu;               // ms of processor time per 500-point stroke
Figures g_idleCpu;                 // ms of processor time over the idle time
Figures g_idleRss;                 // MB resident at its end
Figures g_idlePrivate;             // of which MB anonymous: the process's own, shared with none
Figures g_touredRss;               // MB resident once every window has been opened and closed

// The benchmark's own view of the desktop: a probe window no window manager handles, a normal
// window under the strokes, and XTest to draw them.
class Desk {
public:
    Desk() : m_d(XOpenDisplay(nullptr)) {
        if (m_d == nullptr) {
            return;
        }
        XSetWindowAttributes a{};
        a.override_redirect = True;
        a.event_mask = ButtonPressMask | ButtonReleaseMask | StructureNotifyMask;
        m_probe = XCreateWindow(m_d, DefaultRootWindow(m_d), kProbeX, kProbeY, 100, 100, 0, CopyFromParent, InputOutput,
                                CopyFromParent, CWOverrideRedirect | CWEventMask, &a);
        XMapRaised(m_d, m_probe);
        m_target = XCreateSimpleWindow(m_d, DefaultRootWindow(m_d), 0, 0, 500, 500, 0, 0, 0xFFFFFF);
        XSizeHints hints{};
        hints.flags = USPosition | USSize;
        hints.width = 500;
        hints.height = 500;
        XSetWMNormalHints(m_d, m_target, &hints);
        XStoreName(m_d, m_target, "qs-bench-target");
        XSelectInput(m_d, m_target, StructureNotifyMask);
        XMapWindow(m_d, m_target);
        XSync(m_d, False);
        waitMapped(m_probe);
        waitMapped(m_target);
        Window child = 0;
        XTranslateCoordinates(m_d, m_target, DefaultRootWindow(m_d), 0, 0, &m_targetX, &m_targetY, &child);
    }
    ~Desk() {
        if (m_d != nullptr) {
            XCloseDisplay(m_d);
        }
    }
    Desk(const Desk&) = delete;
    Desk& operator=(const Desk&) = delete;

    explicit operator bool() const { return m_d != nullptr; }

    // Whether some client's passive grab takes a right press over the probe window: the window
    // sees the press when none does. A grabbed press is drawn into a short stroke and let go.
    // With drawL, the press goes on into the patron's "L", small and drawn at once, instead.
    bool grabbed(bool drawL = false) {
        move(kProbeX + 50, kProbeY + 50);
        XTestFakeButtonEvent(m_d, Button3, True, CurrentTime);
        XSync(m_d, False);
        XSync(m_d, False);
        XEvent ev;
        const bool seen = XCheckTypedWindowEvent(m_d, m_probe, ButtonPress, &ev) != 0;
        if (!seen && drawL) {
            for (int i = 1; i <= 20; ++i) {
                move(kProbeX + 50, kProbeY + 50 + 5 * i);
            }
            for (int i = 1; i <= 20; ++i) {
                move(kProbeX + 50 + 5 * i, kProbeY + 150);
            }
        } else if (!seen) {
            for (int i = 1; i <= 4; ++i) {
                move(kProbeX + 50 - 10 * i, kProbeY + 50 - 10 * i);
            }
        }
        XTestFakeButtonEvent(m_d, Button3, False, CurrentTime);
        XSync(m_d, False);
        while (XCheckTypedWindowEvent(m_d, m_probe, ButtonRelease, &ev) != 0) {
        }
        return !seen;
    }

    // Probes every millisecond from the start until the grab holds; the time from start to the
    // probe that found it, or a negative number after 20 s. With drawL that probe is an "L".
    double untilGrabbed(Clock::time_point start, bool drawL = false) {
        while (Clock::now() - start < 20s) {
            const Clock::time_point probe = Clock::now();
            if (grabbed(drawL)) {
                return msSince(start, probe);
            }
            std::this_thread::sleep_for(1ms);
        }
        return -1.0;
    }

    // Draws the "L" of the patron file over the normal window; answers the moment just before the
    // release is sent.
    Clock::time_point drawL() {
        const int x = m_targetX + 100;
        const int y = m_targetY + 60;
        move(x, y);
        XTestFakeButtonEvent(m_d, Button3, True, CurrentTime);
        XFlush(m_d);
        for (int i = 1; i <= 20; ++i) {
            move(x, y + i * 10);
            std::this_thread::sleep_for(1ms);
        }
        for (int i = 1; i <= 20; ++i) {
            move(x + i * 10, y + 200);
            std::this_thread::sleep_for(1ms);
        }
        XSync(m_d, False);
        std::this_thread::sleep_for(20ms);
        const Clock::time_point released = Clock::now();
        XTestFakeButtonEvent(m_d, Button3, False, CurrentTime);
        XFlush(m_d);
        return released;
    }

    // A long stroke over the normal window: 500 moves, one a millisecond as a 1000 Hz mouse
    // sends them, around a square of 125 moves a side.
    void drawSquare() {
        const int x = m_targetX + 100;
        const int y = m_targetY + 100;
        move(x, y);
        XTestFakeButtonEvent(m_d, Button3, True, CurrentTime);
        XFlush(m_d);
        const int corners[][2] = {{x + 250, y}, {x + 250, y + 250}, {x, y + 250}, {x, y}};
        int fromX = x;
        int fromY = y;
        for (const auto& corner : corners) {
            for (int i = 1; i <= kSquareSide; ++i) {
                move(fromX + (corner[0] - fromX) * i / kSquareSide, fromY + (corner[1] - fromY) * i / kSquareSide);
                std::this_thread::sleep_for(1ms);
            }
            fromX = corner[0];
            fromY = corner[1];
        }
        XTestFakeButtonEvent(m_d, Button3, False, CurrentTime);
        XSync(m_d, False);
    }

private:
    static constexpr int kProbeX = 1100;
    static constexpr int kProbeY = 850;
    static constexpr int kSquareSide = 125;

    void move(int x, int y) {
        XTestFakeMotionEvent(m_d, -1, x, y, CurrentTime);
        XFlush(m_d);
    }
    void waitMapped(Window w) {
        XEvent ev;
        do {
            XWindowEvent(m_d, w, StructureNotifyMask, &ev);
        } while (ev.type != MapNotify);
    }

    Display* m_d;
    Window m_probe = 0;
    Window m_target = 0;
    int m_targetX = 0;
    int m_targetY = 0;
};

Desk& desk() {
    static Desk d;
    return d;
}

// From the release to the stamp program's own start, for one stroke.
double releaseToStamp() {
    std::remove(work().stamp.c_str());
    return untilStamp(desk().drawL());
}

bool ready(benchmark::State& state) {
    if (!desk()) {
        state.SkipWithError("no X display");
        return false;
    }
    return true;
}

void ExecToCaptureReady(benchmark::State& state) {
    if (!ready(state)) {
        return;
    }
    std::remove(work().patrons.c_str());
    for (auto _ : state) {
        const Clock::time_point x0 = Clock::now();
        const pid_t bare = spawn({QS_GRAB_BASELINE});
        const double x = desk().untilGrabbed(x0);
        stop(bare);
        const Clock::time_point b0 = Clock::now();
        const pid_t baseline = spawn({QS_QT_GRAB_BASELINE});
        const double b = desk().untilGrabbed(b0);
        stop(baseline);
        const Clock::time_point p0 = Clock::now();
        const pid_t program = spawn({QS_PROGRAM});
        const double p = desk().untilGrabbed(p0);
        stop(program);
        if (x < 0 || b < 0 || p < 0) {
            state.SkipWithError("a grab did not come within 20 s");
            return;
        }
        g_bareStartUp.push_back(x);
        g_startUp.baseline.push_back(b);
        g_startUp.program.push_back(p);
        state.SetIterationTime(p / 1000.0);
    }
    state.counters["median_ms"] = median(g_startUp.program);
    state.counters["baseline_ms"] = median(g_startUp.baseline);
    state.counters["xlib_only_ms"] = median(g_bareStartUp);
}

// Starts the program and draws the "L" the moment its grab holds; the time from the start to the
// stamp the stroke opened (negative when none came), and in grab the time the grab held.
double execToStamp(const std::vector<std::string>& args, double& grab) {
    std::remove(work().stamp.c_str());
    const Clock::time_point start = Clock::now();
    const pid_t pid = spawn(args);
    grab = desk().untilGrabbed(start, true);
    const double ms = grab >= 0 ? untilStamp(start) : -1.0;
    stop(pid);
    return ms;
}

void ExecToFirstAction(benchmark::State& state) {
    if (!ready(state)) {
        return;
    }
    writeLPatron();
    for (auto _ : state) {
        double grab = 0.0;
        const double b = execToStamp({QS_RELEASE_BASELINE, QS_STAMP}, grab);
        const double p = execToStamp({QS_PROGRAM}, grab);
        if (b < 0 || p < 0) {
            state.SkipWithError("a stroke drawn at the start opened nothing within 3 s");
            return;
        }
        g_firstAction.baseline.push_back(b);
        g_firstAction.program.push_back(p);
        g_firstActionGrab.push_back(grab);
        state.SetIterationTime(p / 1000.0);
    }
    state.counters["median_ms"] = median(g_firstAction.program);
    state.counters["baseline_ms"] = median(g_firstAction.baseline);
    state.counters["grab_ms"] = median(g_firstActionGrab);
}

// One run of strokes against a started program: the first is a warm-up, then a stroke every
// 800 ms (the program ignores strokes closer than 700 ms to the previous one).
bool strokes(const std::vector<std::string>& args, int count, std::vector<double>& samples) {
    const pid_t pid = spawn(args);
    bool ok = desk().untilGrabbed(Clock::now()) >= 0;
    for (int i = 0; ok && i <= count; ++i) {
        std::this_thread::sleep_for(800ms);
        const double ms = releaseToStamp();
        ok = ms >= 0;
        if (ok && i > 0) {
            samples.push_back(ms);
        }
    }
    stop(pid);
    return ok;
}

void ReleaseToActionStarted(benchmark::State& state) {
    if (!ready(state)) {
        return;
    }
    writeLPatron();
    for (auto _ : state) {
        const std::size_t before = g_release.program.size();
        if (!strokes({QS_RELEASE_BASELINE, QS_STAMP}, 10, g_release.baseline) ||
            !strokes({QS_PROGRAM}, 10, g_release.program)) {
            state.SkipWithError("a stroke opened nothing within 3 s");
            return;
        }
        state.SetIterationTime(
            median({g_release.program.begin() + static_cast<std::ptrdiff_t>(before), g_release.program.end()}) /
            1000.0);
    }
    state.counters["median_ms"] = median(g_release.program);
    state.counters["baseline_ms"] = median(g_release.baseline);
}

// The processor time of the started program per long stroke (Desk::drawSquare), count strokes.
bool strokeCpu(const std::vector<std::string>& args, int count, std::vector<double>& samples) {
    const pid_t pid = spawn(args);
    const bool ok = desk().untilGrabbed(Clock::now()) >= 0 && strokeCpuOf(
                                                                  pid, count, [] { desk().drawSquare(); }, samples);
    stop(pid);
    return ok;
}

void StrokeCpu(benchmark::State& state) {
    if (!ready(state)) {
        return;
    }
    writeLPatron();
    for (auto _ : state) {
        if (!strokeCpu({QS_QT_GRAB_BASELINE}, 10, g_strokeCpu.baseline) ||
            !strokeCpu({QS_PROGRAM}, 10, g_strokeCpu.program)) {
            state.SkipWithError("a program did not start or its processor time could not be read");
            return;
        }
        state.SetIterationTime(median(g_strokeCpu.program) / 1000.0);
    }
    state.counters["cpu_ms"] = median(g_strokeCpu.program);
    state.counters["baseline_cpu_ms"] = median(g_strokeCpu.baseline);
}

constexpr auto kIdleTime = 10s;

enum class Side { Baseline, PaintedBaseline, Program };

// Starts the program, lets its start-up settle, then measures it left alone; with tour, once
// more after window-tour.sh has opened and closed each of its windows.
bool idle(const std::vector<std::string>& args, Side which, bool tour) {
    const auto side = [which](Figures& f) -> std::vector<double>& {
        return which == Side::Program ? f.program : which == Side::Baseline ? f.baseline : f.paintedBaseline;
    };
    const pid_t pid = spawn(args);
    bool ok = desk().untilGrabbed(Clock::now()) >= 0;
    if (ok) {
        std::this_thread::sleep_for(3s);
        const double before = cpuMs(pid);
        std::this_thread::sleep_for(kIdleTime);
        const double after = cpuMs(pid);
        const double mb = statusMb(pid, "VmRSS");
        const double own = statusMb(pid, "RssAnon");
        ok = before >= 0 && after >= 0 && mb >= 0 && own >= 0;
        side(g_idleCpu).push_back(after - before);
        side(g_idleRss).push_back(mb);
        side(g_idlePrivate).push_back(own);
        if (ok && tour) {
            ok = std::system(("'" QS_WINDOW_TOUR "' '" + args.front() + "'").c_str()) == 0;
            // The closing fades end and what the windows let go is given back.
            std::this_thread::sleep_for(3s);
        }
        side(g_touredRss).push_back(statusMb(pid, "VmRSS"));
    }
    stop(pid);
    return ok;
}

void Idle(benchmark::State& state) {
    if (!ready(state)) {
        return;
    }
    writeLPatron();
    for (auto _ : state) {
        if (!idle({QS_QT_GRAB_BASELINE}, Side::Baseline, false) ||
            !idle({QS_QT_GRAB_BASELINE, "--paint-once"}, Side::PaintedBaseline, false) ||
            !idle({QS_PROGRAM}, Side::Program, true)) {
            state.SkipWithError("a program did not start, its windows could not be opened and closed, or its "
                                "figures could not be read");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(kIdleTime).count());
    }
    state.counters["cpu_ms"] = median(g_idleCpu.program);
    state.counters["rss_mb"] = median(g_idleRss.program);
    state.counters["toured_rss_mb"] = median(g_touredRss.program);
}

BENCHMARK(ExecToCaptureReady)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ExecToFirstAction)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ReleaseToActionStarted)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(StrokeCpu)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Idle)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (std::getenv("DISPLAY") == nullptr) {
        std::fprintf(stderr, "This benchmark needs an X desktop: tests/e2e/xdesktop.sh -- %s\n", argv[0]);
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\nMedians (the runs alternate program and baseline):\n%-28s %10s %12s %10s %s\n", "figure", "ms",
                "baseline ms", "measure", "goal");
    if (!g_startUp.program.empty()) {
        const double p = median(g_startUp.program);
        const double b = median(g_startUp.baseline);
        std::printf("%-28s %10.1f %12.1f %9.2fx <= 1.20x %s\n", "exec -> capture ready", p, b, p / b,
                    p <= 1.2 * b ? "ok" : "OVER GOAL");
        std::printf("%-28s %10s %12.1f\n", "  (grab without Qt)", "", median(g_bareStartUp));
    }
    if (!g_firstAction.program.empty()) {
        const double p = median(g_firstAction.program);
        std::printf("%-28s %10.1f %12.1f %10s <= 35 ms %s\n", "exec -> first action", p, median(g_firstAction.baseline),
                    "", p <= 35.0 ? "ok" : "OVER GOAL");
        std::printf("%-28s %10.1f\n", "  (its grab held at)", median(g_firstActionGrab));
    }
    if (!g_release.program.empty()) {
        const double p = median(g_release.program);
        const double b = median(g_release.baseline);
        std::printf("%-28s %10.2f %12.2f %+8.2fms <= +1.50ms %s\n", "release -> action started", p, b, p - b,
                    p - b <= 1.5 ? "ok" : "OVER GOAL");
    }
    if (!g_strokeCpu.program.empty()) {
        std::printf("%-28s %10.1f %12.1f\n", "CPU per 500-point stroke", median(g_strokeCpu.program),
                    median(g_strokeCpu.baseline));
    }
    if (!g_idleCpu.program.empty()) {
        // "About nothing" while idle: under half a percent of one processor.
        const double c = median(g_idleCpu.program);
        std::printf("%-28s %10.1f %12.1f %10s <= 50 ms %s\n", "idle CPU over 10 s", c, median(g_idleCpu.baseline), "",
                    c <= 50.0 ? "ok" : "OVER GOAL");
        std::printf("\n%-28s %10s %12s %12s %s\n", "memory", "MB", "baseline MB", "painted once", "goal");
        const double m = median(g_idleRss.program);
        std::printf("%-28s %10.1f %12.1f %12.1f <= 28 MB %s\n", "idle resident", m, median(g_idleRss.baseline),
                    median(g_idleRss.paintedBaseline), m <= 28.0 ? "ok" : "OVER GOAL");
        const double t = median(g_touredRss.program);
        std::printf("%-28s %10.1f %12s %12s <= 28 MB %s\n", "  every window opened, closed", t, "", "",
                    t <= 28.0 ? "ok" : "OVER GOAL");
        std::printf("%-28s %10.1f %12.1f %12.1f\n", "  of which its own (anon.)", median(g_idlePrivate.program),
                    median(g_idlePrivate.baseline), median(g_idlePrivate.paintedBaseline));
    }
    return 0;
}
