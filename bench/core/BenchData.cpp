#include "BenchData.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace qs::bench {

namespace fs = std::filesystem;

namespace {

fs::path findDataFolder() {
    if (const char* env = std::getenv("QS_UNISTROKE_DIR"); env != nullptr && *env != '\0') {
        return env;
    }
    const fs::path source(QS_SOURCE_DIR);
    for (const fs::path& candidate :
         {source / ".." / "shared" / "data" / "unistroke", source / ".." / ".." / "shared" / "data" / "unistroke"}) {
        std::error_code ec;
        if (fs::is_directory(candidate, ec)) {
            return candidate;
        }
    }
    return {};
}

float attribute(std::string_view line, std::string_view name) {
    const std::size_t at = line.find(name);
    if (at == std::string_view::npos) {
        return 0.0F;
    }
    return std::strtof(std::string(line.substr(at + name.size())).c_str(), nullptr);
}

std::vector<Stroke> readStrokes(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->path().extension() == ".xml") {
            files.push_back(it->path());
        }
    }
    std::sort(files.begin(), files.end());
    std::vector<Stroke> strokes;
    for (const fs::path& file : files) {
        std::ifstream in(file);
        Stroke stroke;
        for (std::string line; std::getline(in, line);) {
            if (line.find("<Point") != std::string::npos) {
                stroke.emplace_back(attribute(line, "X=\""), attribute(line, "Y=\""));
            }
        }
        if (stroke.size() >= 2) {
            strokes.push_back(std::move(stroke));
        }
    }
    return strokes;
}

std::vector<Stroke> generatedStrokes() {
    std::vector<Stroke> strokes;
    for (int s = 0; s < 160; ++s) {
        Stroke stroke;
        for (int i = 0; i < 66; ++i) {
            const double t = i / 65.0 * 6.283;
            stroke.emplace_back(static_cast<float>(400 + 120 * std::sin((1 + s % 5) * t)),
                                static_cast<float>(300 + 90 * std::cos((1 + s % 7) * t + s)));
        }
        strokes.push_back(std::move(stroke));
    }
    return strokes;
}

} // namespace

const std::vector<Stroke>& Strokes(std::string* note) {
    static std::string source;
    static const std::vector<Stroke> strokes = [] {
        const fs::path folder = findDataFolder();
        std::vector<Stroke> real = folder.empty() ? std::vector<Stroke>{} : readStrokes(folder);
        if (real.size() >= 102) {
            source = "human strokes from " + folder.string();
            return real;
        }
        source = "generated strokes: the unistroke logs were not found (set QS_UNISTROKE_DIR to use them)";
        return generatedStrokes();
    }();
    if (note != nullptr) {
        *note = source;
    }
    return strokes;
}

Drawing NormalisedDrawing(const Stroke& stroke, int n) {
    Drawing d;
    const auto last = static_cast<double>(stroke.size() - 1);
    for (int i = 0; i < n; ++i) {
        const double at = n == 1 ? 0.0 : i * last / (n - 1);
        const auto lo = static_cast<std::size_t>(at);
        const std::size_t hi = std::min(lo + 1, stroke.size() - 1);
        const double f = at - static_cast<double>(lo);
        d.x[static_cast<std::size_t>(i)] = static_cast<float>(stroke[lo].first * (1 - f) + stroke[hi].first * f);
        d.y[static_cast<std::size_t>(i)] = static_cast<float>(stroke[lo].second * (1 - f) + stroke[hi].second * f);
    }
    d.count = static_cast<std::int16_t>(n);
    NormaliseDrawing(d, nullptr);
    return d;
}

PatronTable MakeTable(int count, int n, int first) {
    const std::vector<Stroke>& strokes = Strokes();
    PatronTable table;
    for (int i = 0; i < count; ++i) {
        const Stroke& stroke = strokes[static_cast<std::size_t>(first + i) % strokes.size()];
        StorePatron(table, i, "PATRON_" + std::to_string(i), NormalisedDrawing(stroke, n));
    }
    return table;
}

} // namespace qs::bench
