#pragma once
// What the desktop benchmarks share: a private profile for the program, starting and stopping
// programs, the "L" patron whose action writes a time stamp, and the process figures of /proc.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace qs::bench {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

inline double median(std::vector<double> v) {
    if (v.empty()) {
        return 0.0;
    }
    std::sort(v.begin(), v.end());
    return v.size() % 2 == 1 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2.0;
}

inline double msSince(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// A private profile for the program, and the file the stamp program writes.
struct Work {
    std::string dir;
    std::string stamp;
    std::string patrons;
    Work() {
        char pattern[] = "/tmp/qs-desktop-bench.XXXXXX";
        dir = mkdtemp(pattern);
        stamp = dir + "/stamp";
        const std::string config = dir + "/config";
        std::filesystem::create_directories(config + "/quillstorm");
        std::filesystem::create_directories(dir + "/home");
        patrons = config + "/quillstorm/quillstorm.AI";
        setenv("HOME", (dir + "/home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        setenv("QS_STAMP_FILE", stamp.c_str(), 1);
    }
    ~Work() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    Work(const Work&) = delete;
    Work& operator=(const Work&) = delete;
};

inline Work& work() {
    static Work w;
    return w;
}

inline pid_t spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    return posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0 ? pid : -1;
}

// Asks the program to end as the desktop would, and waits; it is killed if it takes over 20 s.
inline void stop(pid_t pid) {
    if (pid <= 0) {
        return;
    }
    kill(pid, SIGTERM);
    for (int i = 0; i < 2000; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            return;
        }
        std::this_thread::sleep_for(10ms);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// The patron of the benchmarks' "L" (21 points down, 20 along the bottom) opening the stamp.
inline void writeLPatron() {
    std::string xs;
    std::string ys;
    const auto number = [](double v) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", v);
        std::string s(text);
        std::replace(s.begin(), s.end(), '.', ',');
        return s;
    };
    for (int i = 0; i <= 20; ++i) {
        xs += ".0";
        ys += "." + number(i * 2.4);
    }
    for (int i = 1; i <= 20; ++i) {
        xs += "." + number(i * 3.2);
        ys += ".48";
    }
    std::ofstream out(work().patrons, std::ios::binary | std::ios::trunc);
    out << "[EL]\r\nInd=41\r\nX=" << xs << "\r\nY=" << ys << "\r\nActionassoci\xE9=P:" << QS_STAMP << "\r\n";
}

inline long long readStamp() {
    std::ifstream in(work().stamp);
    long long ns = 0;
    in >> ns;
    return in ? ns : 0;
}

// From `from` to the stamp program's own start; negative when no stamp came within 3 s.
inline double untilStamp(Clock::time_point from) {
    const Clock::time_point deadline = Clock::now() + 3s;
    while (Clock::now() < deadline) {
        if (const long long ns = readStamp(); ns != 0) {
            return msSince(from, Clock::time_point(std::chrono::nanoseconds(ns)));
        }
        std::this_thread::sleep_for(200us);
    }
    return -1.0;
}

// Processor time a process has used so far, in ms: the sum over its threads of the time the
// scheduler counted them running (nanoseconds; the clock ticks of /proc/<pid>/stat are 10 ms).
// The time of threads that have ended already is not in it. Negative when the process is gone.
inline double cpuMs(pid_t pid) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code error;
    double ns = 0.0;
    bool any = false;
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream in(task.path() / "schedstat");
        double running = 0.0;
        if (in >> running) {
            ns += running;
            any = true;
        }
    }
    return any ? ns / 1e6 : -1.0;
}

// The processor time of the started program for each of count strokes that draw draws, 800 ms
// apart (the program ignores strokes closer than 700 ms), each counted until 300 ms after its
// release.
template <typename Draw> bool strokeCpuOf(pid_t pid, int count, Draw draw, std::vector<double>& samples) {
    for (int i = 0; i < count; ++i) {
        std::this_thread::sleep_for(800ms);
        const double before = cpuMs(pid);
        draw();
        std::this_thread::sleep_for(300ms);
        const double after = cpuMs(pid);
        if (before < 0 || after < 0) {
            return false;
        }
        samples.push_back(after - before);
    }
    return true;
}

// A memory figure of /proc/<pid>/status in MB: VmRSS (all resident pages, the shared pages of
// the libraries included) or RssAnon (the process's own).
inline double statusMb(pid_t pid, const std::string& key) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(key + ":", 0) == 0) {
            return std::atof(line.c_str() + key.size() + 1) / 1024.0;
        }
    }
    return -1.0;
}

} // namespace qs::bench
