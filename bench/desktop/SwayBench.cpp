// The desktop figures of the program on a headless Wayland compositor (sway, or KWin with the
// program's effect: one build of this file for each, QS_DESKTOP naming it), taken as the X11
// benchmark takes them, so that bench/desktop/wayland.sh can set each beside its X11 figure of
// the same run:
//  - exec -> capture ready: from starting the program to the first right press that no longer
//    reaches the window under the pointer (the witness window says what reaches it);
//  - exec -> first action: from starting the program to the start of the program an "L" opens,
//    the "L" drawn by the first probe the capture takes;
//  - release -> action started: from the release of the "L" to the start of the "P:" program
//    it opens;
//  - the processor time of the program per 500-point stroke (on KWin the capture runs inside
//    KWin, whose time is not the program's);
//  - idle: its resident memory, left alone past its start-up fades.
// The compositor's virtual or fake pointer (QS_HAND) is the hand. Needs the compositor:
// QS_DESKTOP_WRAPPER -- <this program>
#include "DesktopSupport.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <optional>

#include <fcntl.h>
#include <poll.h>

namespace {

using namespace qs::bench;
using namespace std::chrono_literals;

// A program started with its standard output (and, when asked, its input) on pipes.
class Piped {
public:
    Piped(const std::vector<std::string>& args, bool input) {
        int out[2] = {-1, -1};
        int in[2] = {-1, -1};
        if (pipe2(out, O_CLOEXEC) != 0 || (input && pipe2(in, O_CLOEXEC) != 0)) {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        if (input) {
            posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        }
        std::vector<char*> argv;
        for (const std::string& a : args) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            m_pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        m_out = out[0];
        if (input) {
            ::close(in[0]);
            m_in = in[1];
        }
    }
    ~Piped() {
        if (m_in >= 0) {
            ::close(m_in);
        }
        stop(m_pid);
        if (m_out >= 0) {
            ::close(m_out);
        }
    }
    Piped(const Piped&) = delete;
    Piped& operator=(const Piped&) = delete;

    explicit operator bool() const { return m_pid > 0; }

    // The next line it writes, or nothing when none comes within the time.
    std::optional<std::string> line(std::chrono::milliseconds within) {
        const Clock::time_point deadline = Clock::now() + within;
        for (;;) {
            if (const std::size_t end = m_buffer.find('\n'); end != std::string::npos) {
                std::string text = m_buffer.substr(0, end);
                m_buffer.erase(0, end + 1);
                return text;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            pollfd p{m_out, POLLIN, 0};
            if (left.count() < 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) {
                return std::nullopt;
            }
            char chunk[512];
            const ssize_t n = ::read(m_out, chunk, sizeof chunk);
            if (n <= 0) {
                return std::nullopt;
            }
            m_buffer.append(chunk, static_cast<std::size_t>(n));
        }
    }
    // The first line starting with prefix, the others passed over.
    bool lineStarting(const std::string& prefix, std::chrono::milliseconds within) {
        const Clock::time_point deadline = Clock::now() + within;
        while (Clock::now() < deadline) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            const std::optional<std::string> text = line(left);
            if (!text) {
                return false;
            }
            if (text->rfind(prefix, 0) == 0) {
                return true;
            }
        }
        return false;
    }
    void forget() {
        while (line(0ms)) {
        }
    }
    bool write(const std::string& text) {
        const std::string lineText = text + "\n";
        return ::write(m_in, lineText.data(), lineText.size()) == static_cast<ssize_t>(lineText.size());
    }

private:
    pid_t m_pid = -1;
    int m_out = -1;
    int m_in = -1;
    std::string m_buffer;
};

// The hand (one command a line, each answered once the compositor has it) and the witness window
// it works over, at the top left of the screen, where sway tiles and KWin places the first window.
class Hand {
public:
    Hand() : m_witness({QS_SWAY_WITNESS, kWitness}, false), m_pointer({QS_HAND}, true) {
        m_ready = m_witness && m_pointer && m_witness.lineStarting("shown", 10s);
        // The compositor maps the window a moment after Qt shows it: a press is seen once it is
        // there. KWin centres a new window: a script of its own puts the witness at the top left.
        bool reached = false;
        for (int i = 0; m_ready && i < 100 && !reached; ++i) {
            if (std::strcmp(QS_DESKTOP, "KWin") == 0) {
                placeOnKwin();
            }
            reached = reachesWitness();
            if (!reached) {
                std::this_thread::sleep_for(50ms);
            }
        }
        m_ready = reached;
    }
    explicit operator bool() const { return m_ready; }

    bool command(const std::string& text) { return m_pointer.write(text) && m_pointer.lineStarting("done", 5s); }

    // Whether a right press at the probe place reaches the witness. The press goes on at once into
    // a stroke, the patron file's "L" when asked: a captured press held still would be a click (or
    // a hold) the capture hands back to the window, which the witness would see too, late. A middle
    // click after it is the fence: on the witness's connection it comes after the right press when
    // that reached the window, alone when the capture took the stroke.
    bool reachesWitness(bool drawL = false) {
        m_witness.forget();
        command("move 150 150");
        command("press right");
        if (drawL) {
            command("drag 150 350 20 1");
            command("drag 350 350 20 1");
        } else {
            command("drag 110 110 4 1");
        }
        command("release right");
        command("press middle");
        command("release middle");
        // Read up to the fence either way, so that no line of this probe is left for the next.
        bool reached = false;
        const Clock::time_point deadline = Clock::now() + 1s;
        while (Clock::now() < deadline) {
            const std::optional<std::string> text =
                m_witness.line(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()));
            // No fence within a second: on sway the capture's overlay took the middle click too,
            // before it went away.
            if (!text || text->rfind("press 2", 0) == 0) {
                break;
            }
            reached = reached || text->rfind("press 3", 0) == 0;
        }
        return reached;
    }

    // Probes every millisecond from the start until the capture holds the button; the time from
    // start to the probe that found it, or a negative number after 20 s. With drawL that probe is
    // an "L".
    double untilCaptured(Clock::time_point start, bool drawL = false) {
        while (Clock::now() - start < 20s) {
            const Clock::time_point probe = Clock::now();
            if (!reachesWitness(drawL)) {
                return msSince(start, probe);
            }
            std::this_thread::sleep_for(1ms);
        }
        return -1.0;
    }

    // The patron file's "L" over the witness; answers the moment just before the release is sent.
    Clock::time_point drawL() {
        command("move 100 100");
        command("press right");
        command("drag 100 300 20 1");
        command("drag 300 300 20 1");
        command("sleep 20");
        const Clock::time_point released = Clock::now();
        m_pointer.write("release right");
        m_pointer.lineStarting("done", 5s);
        return released;
    }

    // 500 moves one a millisecond, around a square of 125 a side, as on X11.
    void drawSquare() {
        command("move 150 150");
        command("press right");
        for (const char* side :
             {"drag 400 150 125 1", "drag 400 400 125 1", "drag 150 400 125 1", "drag 150 150 125 1"}) {
            command(side);
        }
        command("release right");
    }

private:
    static constexpr const char* kWitness = "qs-bench-witness";

    static void placeOnKwin() {
        const std::string file = work().dir + "/place-witness.js";
        std::ofstream(file) << "workspace.clientList().forEach(function (c) { if (c.resourceClass == \"" << kWitness
                            << "\") { c.frameGeometry = {x: 0, y: 0, width: 700, height: 500}; } });\n";
        Piped load({"/usr/bin/qdbus", "org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting.loadScript", file,
                    "qs-bench-place"},
                   false);
        if (const std::optional<std::string> id = load.line(5s); id && !id->empty()) {
            Piped({"/usr/bin/qdbus", "org.kde.KWin", "/" + *id, "org.kde.kwin.Script.run"}, false).line(5s);
        }
        Piped({"/usr/bin/qdbus", "org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting.unloadScript", "qs-bench-place"},
              false)
            .line(5s);
    }

    Piped m_witness;
    Piped m_pointer;
    bool m_ready = false;
};

Hand& hand() {
    static Hand h;
    return h;
}

bool ready(benchmark::State& state) {
    if (!hand()) {
        state.SkipWithError("no witness window or virtual pointer on this compositor");
        return false;
    }
    return true;
}

// Starts the program, waits until its capture holds the button, measures it and ends it; false
// when the capture did not come or the measure failed.
template <typename Measure> bool measureCapturing(Measure measure) {
    const pid_t program = spawn({QS_PROGRAM});
    const bool ok = hand().untilCaptured(Clock::now()) >= 0 && measure(program);
    stop(program);
    return ok;
}

std::vector<double> g_startUp;
std::vector<double> g_firstAction;
std::vector<double> g_release;
std::vector<double> g_strokeCpu;
std::vector<double> g_idleRss;

// Starts the program at each iteration and keeps the time measure(start) gives; a negative time
// ends the benchmark with failure.
template <typename Measure>
void fromExec(benchmark::State& state, std::vector<double>& samples, const char* failure, Measure measure) {
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        const pid_t program = spawn({QS_PROGRAM});
        const double ms = measure(start);
        stop(program);
        if (ms < 0) {
            state.SkipWithError(failure);
            return;
        }
        samples.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["median_ms"] = median(samples);
}

void ExecToCaptureReady(benchmark::State& state) {
    if (!ready(state)) {
        return;
    }
    std::remove(work().patrons.c_str());
    fromExec(state, g_startUp, "the capture did not hold the button within 20 s",
             [](Clock::time_point start) { return hand().untilCaptured(start); });
}

// From exec to the start of the "L"'s program, the "L" drawn by the first probe the capture takes.
void ExecToFirstAction(benchmark::State& state) {
    if (!ready(state)) {
        return;
    }
    writeLPatron();
    fromExec(state, g_firstAction, "a stroke drawn at the start opened nothing within 3 s",
             [](Clock::time_point start) {
                 std::remove(work().stamp.c_str());
                 return hand().untilCaptured(start, true) >= 0 ? untilStamp(start) : -1.0;
             });
}

void ReleaseToActionStarted(benchmark::State& state) {
    if (!ready(state)) {
        return;
    }
    writeLPatron();
    for (auto _ : state) {
        const bool ok = measureCapturing([](pid_t) {
            // The first stroke is a warm-up; the program ignores strokes closer than 700 ms.
            for (int i = 0; i <= 10; ++i) {
                std::this_thread::sleep_for(800ms);
                std::remove(work().stamp.c_str());
                const double ms = untilStamp(hand().drawL());
                if (ms < 0) {
                    return false;
                }
                if (i > 0) {
                    g_release.push_back(ms);
                }
            }
            return true;
        });
        if (!ok) {
            state.SkipWithError("a stroke opened nothing within 3 s");
            return;
        }
        state.SetIterationTime(median(g_release) / 1000.0);
    }
    state.counters["median_ms"] = median(g_release);
}

void StrokeCpu(benchmark::State& state) {
    if (!ready(state)) {
        return;
    }
    writeLPatron();
    for (auto _ : state) {
        const bool ok = measureCapturing([](pid_t program) {
            return strokeCpuOf(
                program, 10, [] { hand().drawSquare(); }, g_strokeCpu);
        });
        if (!ok) {
            state.SkipWithError("the program did not start or its processor time could not be read");
            return;
        }
        state.SetIterationTime(median(g_strokeCpu) / 1000.0);
    }
    state.counters["cpu_ms"] = median(g_strokeCpu);
}

void Idle(benchmark::State& state) {
    if (!ready(state)) {
        return;
    }
    writeLPatron();
    for (auto _ : state) {
        double mb = -1.0;
        const bool ok = measureCapturing([&mb](pid_t program) {
            std::this_thread::sleep_for(13s);
            mb = statusMb(program, "VmRSS");
            return mb >= 0;
        });
        if (!ok) {
            state.SkipWithError("the program did not start or its memory could not be read");
            return;
        }
        g_idleRss.push_back(mb);
        state.SetIterationTime(13.0);
    }
    state.counters["rss_mb"] = median(g_idleRss);
}

BENCHMARK(ExecToCaptureReady)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ExecToFirstAction)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ReleaseToActionStarted)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(StrokeCpu)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Idle)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (std::getenv(QS_DESKTOP_SOCKET) == nullptr) {
        std::fprintf(stderr, "This benchmark needs %s: %s -- %s\n", QS_DESKTOP, QS_DESKTOP_WRAPPER, argv[0]);
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\nMedians on %s:\n", QS_DESKTOP);
    std::printf("%-28s %10.1f ms\n", "exec -> capture ready", median(g_startUp));
    std::printf("%-28s %10.1f ms\n", "exec -> first action", median(g_firstAction));
    std::printf("%-28s %10.2f ms\n", "release -> action started", median(g_release));
    std::printf("%-28s %10.1f ms\n", "CPU per 500-point stroke", median(g_strokeCpu));
    std::printf("%-28s %10.1f MB\n", "idle resident", median(g_idleRss));
    return 0;
}
