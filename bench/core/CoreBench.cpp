#include "BenchData.h"

#include "core/library/PatronFile.h"
#include "core/recognition/FindPatron.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;
using qs::bench::MakeTable;
using qs::bench::NormalisedDrawing;
using qs::bench::Strokes;

namespace {

// The search against its floor: the same number of point distances over the same values, added
// in the same order, without rounding, offsets or index mapping (point k against point k, the
// last Drawing point standing in when the patron is the longer).
double plainDistances(const qs::Drawing& d, const qs::PatronTable& table) {
    double total = 0.0;
    const int last = d.count - 1;
    for (const qs::Patron& p : table.patrons) {
        const int n = p.pointCount;
        double sum = 0.0;
        for (int k = 1; k < n; ++k) {
            const auto u = static_cast<std::size_t>(k);
            const auto j = static_cast<std::size_t>(std::min(k, last));
            const double dx = static_cast<double>(p.x[u]) - static_cast<double>(d.x[j]);
            const double dy = static_cast<double>(p.y[u]) - static_cast<double>(d.y[j]);
            sum += std::sqrt(dx * dx + dy * dy);
        }
        total += n > 1 ? sum / (n - 1) : 0.0;
    }
    return total;
}

struct SearchCase {
    qs::PatronTable table;
    qs::Drawing drawing;
};

const SearchCase& largeSearch() {
    static const SearchCase c{MakeTable(100, 501, 0), NormalisedDrawing(Strokes()[101], 501)};
    return c;
}

const SearchCase& typicalSearch() {
    const auto& stroke = Strokes()[101];
    static const SearchCase c{MakeTable(10, 60, 0), NormalisedDrawing(stroke, static_cast<int>(stroke.size()))};
    return c;
}

void BM_FindPatron_100x501(benchmark::State& state) {
    const SearchCase& c = largeSearch();
    for (auto _ : state) {
        benchmark::DoNotOptimize(qs::FindPatron(c.drawing, c.table));
    }
}
void BM_Baseline_Distances_100x501(benchmark::State& state) {
    const SearchCase& c = largeSearch();
    for (auto _ : state) {
        benchmark::DoNotOptimize(plainDistances(c.drawing, c.table));
    }
}
void BM_FindPatron_10x60(benchmark::State& state) {
    const SearchCase& c = typicalSearch();
    for (auto _ : state) {
        benchmark::DoNotOptimize(qs::FindPatron(c.drawing, c.table));
    }
}
void BM_Baseline_Distances_10x60(benchmark::State& state) {
    const SearchCase& c = typicalSearch();
    for (auto _ : state) {
        benchmark::DoNotOptimize(plainDistances(c.drawing, c.table));
    }
}

// 101 patrons of 501 points: as saved (numbers to format) and as loaded (texts kept).
struct FileCase {
    fs::path folder;
    fs::path file;
    qs::PatronTable saved;
    qs::PatronTable loaded;
    std::string bytes;

    FileCase() : saved(MakeTable(101, 501, 0)) {
        folder = fs::temp_directory_path() / ("qs-bench-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        file = folder / "bench.AI";
        qs::WritePatronFile(file, saved, 1500, 1500);
        qs::LoadPatronFile(file, loaded);
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ~FileCase() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    FileCase(const FileCase&) = delete;
    FileCase& operator=(const FileCase&) = delete;
};

FileCase& files() {
    static FileCase c;
    return c;
}

void BM_LoadPatronFile_101x501(benchmark::State& state) {
    FileCase& c = files();
    static qs::PatronTable table;
    for (auto _ : state) {
        benchmark::DoNotOptimize(qs::LoadPatronFile(c.file, table));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * c.bytes.size()));
}
// The floor of a load: the file read whole, then each piece of every point list converted with
// strtof (the comma made a point first), with no profile rules, no check and no second encoding.
void BM_Baseline_ReadStrtof(benchmark::State& state) {
    FileCase& c = files();
    std::vector<float> values;
    for (auto _ : state) {
        std::ifstream in(c.file, std::ios::binary);
        std::string bytes(c.bytes.size(), '\0');
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        values.clear();
        for (std::size_t pos = 0; pos < bytes.size();) {
            std::size_t end = bytes.find('\n', pos);
            end = end == std::string::npos ? bytes.size() : end;
            if (bytes.compare(pos, 3, "X=.") == 0 || bytes.compare(pos, 3, "Y=.") == 0) {
                std::array<char, 64> piece{};
                std::size_t n = 0;
                for (std::size_t i = pos + 3; i <= end; ++i) {
                    const char ch = i < end ? bytes[i] : '.';
                    if (ch == '.' || ch == '\r') {
                        piece[n] = '\0';
                        values.push_back(std::strtof(piece.data(), nullptr));
                        n = 0;
                    } else if (n + 1 < piece.size()) {
                        piece[n++] = ch == ',' ? '.' : ch;
                    }
                }
            }
            pos = end + 1;
        }
        benchmark::DoNotOptimize(values.data());
    }
}
void BM_WritePatronFile_101x501_loaded(benchmark::State& state) {
    FileCase& c = files();
    for (auto _ : state) {
        benchmark::DoNotOptimize(qs::WritePatronFile(c.file, c.loaded, 1500, 1500));
    }
}
void BM_WritePatronFile_101x501_saved(benchmark::State& state) {
    FileCase& c = files();
    for (auto _ : state) {
        benchmark::DoNotOptimize(qs::WritePatronFile(c.file, c.saved, 1500, 1500));
    }
}
// The floor of a saved rewrite: the same sections, each number of the saved table written with
// snprintf, the bytes written to one file and flushed to disk, as the rewrite flushes its own.
void BM_Baseline_SnprintfFsync(benchmark::State& state) {
    FileCase& c = files();
    const fs::path plain = c.folder / "plain.AI";
    std::string out;
    for (auto _ : state) {
        out.clear();
        for (const qs::Patron& p : c.saved.patrons) {
            if (!p.isStored()) {
                continue;
            }
            out += "[" + p.name + "]\r\nInd=" + std::to_string(p.pointCount);
            for (const std::vector<float>* list : {&p.x, &p.y}) {
                out += list == &p.x ? "\r\nX=" : "\r\nY=";
                for (int k = 0; k < p.pointCount; ++k) {
                    std::array<char, 32> text{};
                    const int n = std::snprintf(text.data(), text.size(), ".%.7g",
                                                static_cast<double>((*list)[static_cast<std::size_t>(k)]));
                    out.append(text.data(), static_cast<std::size_t>(n));
                }
            }
            out += "\r\nActionassoci\xE9=" + p.action + "\r\n";
        }
        out += "[Pos]\r\nX=1500\r\nY=1500\r\n";
        const int fd = ::open(plain.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        benchmark::DoNotOptimize(::write(fd, out.data(), out.size()));
        ::fsync(fd);
        ::close(fd);
    }
}

BENCHMARK(BM_FindPatron_100x501)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Baseline_Distances_100x501)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindPatron_10x60)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Baseline_Distances_10x60)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadPatronFile_101x501)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Baseline_ReadStrtof)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WritePatronFile_101x501_loaded)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WritePatronFile_101x501_saved)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Baseline_SnprintfFsync)->Unit(benchmark::kMicrosecond);

// Keeps every figure so that each one can be set beside its baseline at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // With --benchmark_repetitions the median stands for the figure; a single run otherwise.
        for (const Run& run : runs) {
            const std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                m_times[name] = run.GetAdjustedRealTime();
                m_medians.insert(name);
            } else if (run.run_type == Run::RT_Iteration && m_medians.count(name) == 0) {
                m_times[name] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void printRatios() const {
        struct Pair {
            const char* figure;
            const char* baseline;
            double goal;
        };
        const Pair pairs[] = {
            {"BM_FindPatron_100x501", "BM_Baseline_Distances_100x501", 2.5},
            {"BM_FindPatron_10x60", "BM_Baseline_Distances_10x60", 2.5},
            {"BM_LoadPatronFile_101x501", "BM_Baseline_ReadStrtof", 1.0},
            {"BM_WritePatronFile_101x501_loaded", "BM_Baseline_SnprintfFsync", 2.0},
            {"BM_WritePatronFile_101x501_saved", "BM_Baseline_SnprintfFsync", 2.0},
        };
        std::string note;
        Strokes(&note);
        std::printf("\nTimes: %s\n", m_medians.empty() ? "one run each (--benchmark_repetitions=N gives medians)"
                                                       : "medians of the repetitions");
        std::printf("Strokes: %s\n%-36s %12s %12s %8s %6s\n", note.c_str(), "figure", "us", "baseline us", "ratio",
                    "goal");
        for (const Pair& p : pairs) {
            const auto f = m_times.find(p.figure);
            const auto b = m_times.find(p.baseline);
            if (f == m_times.end() || b == m_times.end() || b->second <= 0) {
                continue;
            }
            const double ratio = f->second / b->second;
            std::printf("%-36s %12.1f %12.1f %7.2fx %5.1fx %s\n", p.figure, f->second, b->second, ratio, p.goal,
                        ratio <= p.goal ? "ok" : "OVER GOAL");
        }
    }

private:
    std::map<std::string, double> m_times;
    std::set<std::string> m_medians;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
