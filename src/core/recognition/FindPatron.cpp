#include "core/recognition/FindPatron.h"

#include "core/recognition/Rounding.h"

#include <cmath>
#include <cstddef>
#include <algorithm>
#include <array>
#include <cstdio>

namespace qs {

namespace {

// Nearest() without the call for every value inside the 32-bit range: adding and removing
// 1.5 x 2^52 rounds half to even in the default rounding mode. The search rounds three values
// per point, and a plain call for each made it some three times slower.
inline double nearestValue(double d) {
    constexpr double kMagic = 6755399441055744.0;
    constexpr double kWide = 2147483647.0;
    if (std::fabs(d) < kWide) {
        return (d + kMagic) - kMagic;
    }
    return static_cast<double>(Nearest(d));
}

// The mean distance between the patron's points, rounded as its buffer holds them and moved so
// that both first points coincide, and the Drawing point at the same relative position
// (j = Nearest(k / (n - 1) x (count - 1))).
float patronError(const Patron& patron, int n, const Drawing& drawing, int count) {
    const auto at = [](const auto& values, int i) { return values[static_cast<std::size_t>(i)]; };
    const double offX =
        static_cast<double>(static_cast<float>(nearestValue(at(patron.x, 0)) - static_cast<double>(drawing.x[0])));
    const double offY =
        static_cast<double>(static_cast<float>(nearestValue(at(patron.y, 0)) - static_cast<double>(drawing.y[0])));
    const double last = static_cast<double>(n - 1);
    const double span = static_cast<double>(count - 1);
    double sum = 0.0;
    for (int k = 1; k < n; ++k) {
        const auto j = static_cast<int>(nearestValue(static_cast<double>(k) / last * span));
        const double dx = nearestValue(at(patron.x, k)) - static_cast<double>(at(drawing.x, j)) - offX;
        const double dy = nearestValue(at(patron.y, k)) - static_cast<double>(at(drawing.y, j)) - offY;
        sum += std::sqrt(dx * dx + dy * dy);
    }
    return static_cast<float>(sum / last);
}

} // namespace

MatchResult FindPatron(const Drawing& drawing, const PatronTable& table) {
    MatchResult result;
    const int count = DrawingPointCount(drawing);
    if (count == 0) {
        return result;
    }
    float best = 2000.0F;
    int bestSlot = -1;
    // Every slot is looked at, wherever deletions left live patrons; a patron of fewer than two
    // points has no distance to offer and takes no part (an emptied slot has none at all).
    for (int s = 0; s < kSlotCount; ++s) {
        const Patron& patron = table.patrons[static_cast<std::size_t>(s)];
        if (!patron.isStored()) {
            continue;
        }
        const int n = UsablePointCount(patron);
        if (n < 2) {
            continue;
        }
        const float error = patronError(patron, n, drawing, count);
        if (error < best) {
            best = error;
            bestSlot = s;
        }
    }
    result.outcome = MatchResult::Outcome::NotRecognised;
    result.error = best;
    if (bestSlot < 0) {
        return result;
    }
    result.name = table.patrons[static_cast<std::size_t>(bestSlot)].name;
    if (!(best < kRecognitionThreshold)) {
        return result;
    }
    // The action belongs to the first slot carrying the name; a 101st patron loaded from a file
    // whose name no lower slot carries answers for itself.
    int slot = FindSlotByName(table, result.name);
    if (slot < 0) {
        slot = bestSlot;
    }
    if (table.patrons[static_cast<std::size_t>(slot)].isEmptied()) {
        return result;
    }
    result.outcome = MatchResult::Outcome::Recognised;
    result.slot = slot;
    return result;
}

std::string NearMissText(const MatchResult& result) {
    if (result.outcome != MatchResult::Outcome::NotRecognised || result.name.empty()) {
        return {};
    }
    const int threshold = static_cast<int>(kRecognitionThreshold);
    const std::int32_t whole = Nearest(static_cast<double>(result.error));
    std::string distance;
    if (whole > threshold) {
        distance = std::to_string(whole);
    } else {
        // 25.3 shown as 25 would read as a match: one decimal, with the comma of French.
        std::array<char, 32> text{};
        std::snprintf(text.data(), text.size(), "%.1f", static_cast<double>(result.error));
        distance = text.data();
        std::replace(distance.begin(), distance.end(), '.', ',');
    }
    return "le plus proche : " + result.name + ", écart " + distance + " pour " + std::to_string(threshold);
}

} // namespace qs
