// The capture benchmarks on a real X desktop, closed by a table that sets each figure beside
// its baseline (measured in the same run) and its goal.
// Needs an X desktop:  tests/e2e/xdesktop.sh --no-tray -- <this program>
#include "CaptureBench.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace qs::bench {
namespace {

std::map<std::string, double>& figures() {
    static std::map<std::string, double> kept;
    return kept;
}

void printTable() {
    struct Row {
        const char* figure;
        const char* baseline; // nullptr: the goal is a bound of its own
        double goal;
        bool goalIncluded;
        const char* goalText;
    };
    const Row rows[] = {
        {"release -> stroke notice, median ms", nullptr, 2.0, false, "< 2 ms"},
        {"capture thread CPU per 500-point stroke, ms", "plain reader thread, same grab, ms", 5.0, true, "<= 5 ms"},
    };
    std::printf("\n%-44s %8s   %-36s %8s   %s\n", "figure", "value", "baseline", "value", "goal");
    for (const Row& row : rows) {
        const auto figure = figures().find(row.figure);
        if (figure == figures().end()) {
            std::printf("%-44s %8s\n", row.figure, "not run");
            continue;
        }
        const auto baseline = row.baseline != nullptr ? figures().find(row.baseline) : figures().end();
        char baselineValue[32] = "-";
        if (baseline != figures().end()) {
            std::snprintf(baselineValue, sizeof baselineValue, "%.3f", baseline->second);
        }
        const double value = figure->second;
        const bool met = value < row.goal || (row.goalIncluded && value == row.goal);
        std::printf("%-44s %8.3f   %-36s %8s   %s %s\n", row.figure, value,
                    row.baseline != nullptr ? row.baseline : "-", baselineValue, row.goalText,
                    met ? "ok" : "OVER GOAL");
    }
    const auto off = figures().find("release -> stroke notice, median ms");
    const auto on = figures().find("release -> stroke notice with the trail, median ms");
    if (off != figures().end() && on != figures().end()) {
        std::printf("trail cost per stroke: %+.3f ms median (goal: under 1 ms)\n", on->second - off->second);
    }
}

} // namespace

void recordFigure(const std::string& name, double value) {
    figures()[name] = value;
}

} // namespace qs::bench

int main(int argc, char** argv) {
    if (std::getenv("DISPLAY") == nullptr) {
        std::fprintf(stderr, "This benchmark needs an X desktop: tests/e2e/xdesktop.sh --no-tray -- %s\n", argv[0]);
        return 0;
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    qs::bench::printTable();
    return 0;
}
