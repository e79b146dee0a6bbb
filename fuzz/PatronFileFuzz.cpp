// Load, rewrite, load again: whatever the bytes, the second load finds the table of the first
// and a second rewrite gives the bytes of the first, so that no file drifts or loses a point
// from one run of the program to the next.
#include "core/library/NumberText.h"
#include "core/library/PatronFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

fs::path workFolder() {
    // Memory-backed when the machine has it: each run writes three files.
    static const fs::path folder = [] {
        const fs::path shm = "/dev/shm";
        const fs::path base = fs::is_directory(shm) ? shm : fs::temp_directory_path();
        fs::path f = base / ("qs-fuzz-patronfile-" + std::to_string(::getpid()));
        fs::create_directories(f);
        return f;
    }();
    return folder;
}

std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& file, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

[[noreturn]] void fault(const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "patron file fixed point broken: %s %s\n", what, detail.c_str());
    std::abort();
}

double position(const std::optional<std::string>& text) {
    const std::optional<double> v = text ? qs::ParseNumberText(*text) : std::nullopt;
    return v.value_or(0.0);
}

// The texts a rewrite would give for a list: the kept texts, else the values.
bool samePoints(const std::vector<float>& a, const std::vector<float>& b, int n) {
    for (int j = 0; j < n; ++j) {
        const auto i = static_cast<std::size_t>(j);
        if (std::memcmp(&a[i], &b[i], sizeof(float)) != 0) {
            return false;
        }
    }
    return true;
}

void compareTables(const qs::PatronTable& first, const qs::PatronTable& second) {
    if (first.PatronCount != second.PatronCount) {
        fault("patron count", std::to_string(first.PatronCount) + " then " + std::to_string(second.PatronCount));
    }
    for (int i = 0; i < first.PatronCount; ++i) {
        const qs::Patron& a = first.patrons[static_cast<std::size_t>(i)];
        const qs::Patron& b = second.patrons[static_cast<std::size_t>(i)];
        const std::string who = "slot " + std::to_string(i);
        if (a.name != b.name) {
            fault("name", who + ": " + a.name + " then " + b.name);
        }
        if (a.action != b.action) {
            fault("action", who);
        }
        const int n = qs::UsablePointCount(a);
        if (n != qs::UsablePointCount(b)) {
            fault("point count", who + ": " + std::to_string(n) + " then " + std::to_string(qs::UsablePointCount(b)));
        }
        if (!samePoints(a.x, b.x, n) || !samePoints(a.y, b.y, n)) {
            fault("point values", who);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path folder = workFolder();
    const fs::path original = folder / "original.AI";
    const fs::path rewritten = folder / "rewritten.AI";
    writeBytes(original, data, size);

    qs::PatronTable first;
    const qs::PatronFileLoad load = qs::LoadPatronFile(original, first);
    const double left = position(load.posX);
    const double top = position(load.posY);
    if (!qs::WritePatronFile(rewritten, first, left, top).ok) {
        fault("first rewrite failed");
    }
    const std::string once = readBytes(rewritten);

    qs::PatronTable second;
    const qs::PatronFileLoad reload = qs::LoadPatronFile(rewritten, second);
    compareTables(first, second);
    if (!qs::WritePatronFile(rewritten, second, position(reload.posX), position(reload.posY)).ok) {
        fault("second rewrite failed");
    }
    if (readBytes(rewritten) != once) {
        fault("the second rewrite differs from the first");
    }
    // Copies kept aside by a load would pile up over millions of runs.
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path() != original && entry.path() != rewritten) {
            fs::remove_all(entry.path());
        }
    }
    return 0;
}
