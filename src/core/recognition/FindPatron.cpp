#include "core/recognition/FindPatron.h"

#include "core/recognition/Rounding.h"

#include <cmath>
#include <vector>

namespace qs {

namespace {

// nearest() as a double, inlined for the inner loop: adding and removing 1.5 * 2^52 rounds half
// to even in the default rounding mode, exact for every value inside the 32-bit range.
inline double nearestValue(float v) {
    const double d = static_cast<double>(v);
    if (std::fabs(d) < 2147483647.0) {
        constexpr double kMagic = 6755399441055744.0;
        return (d + kMagic) - kMagic;
    }
    return static_cast<double>(nearest(d));
}

// The Drawing index compared with patron point k: the point at the same relative position.
void mapIndexes(int n, int count, std::vector<int>& indexes) {
    indexes.resize(static_cast<std::size_t>(n));
    indexes[0] = 0;
    for (int k = 1; k < n; ++k) {
        const double relative = static_cast<double>(k) / static_cast<double>(n - 1);
        indexes[static_cast<std::size_t>(k)] = nearest(relative * static_cast<double>(count - 1));
    }
}

float patronError(const Patron& patron, int n, const Drawing& drawing, const std::vector<int>& indexes) {
    const float offX = static_cast<float>(nearestValue(patron.x[0]) - static_cast<double>(drawing.x[0]));
    const float offY = static_cast<float>(nearestValue(patron.y[0]) - static_cast<double>(drawing.y[0]));
    double sum = 0.0;
    for (int k = 1; k < n; ++k) {
        const auto u = static_cast<std::size_t>(k);
        const auto j = static_cast<std::size_t>(indexes[u]);
        const double dx = nearestValue(patron.x[u]) - static_cast<double>(drawing.x[j]) - static_cast<double>(offX);
        const double dy = nearestValue(patron.y[u]) - static_cast<double>(drawing.y[j]) - static_cast<double>(offY);
        sum += std::sqrt(dx * dx + dy * dy);
    }
    return static_cast<float>(sum / static_cast<double>(n - 1));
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
    std::vector<int> indexes;
    int mappedFor = -1;
    // Every slot is looked at, wherever deletions left live patrons; a patron of fewer than two
    // points has no distance to offer and takes no part (an emptied slot has none at all).
    for (int s = 0; s < kSlotCount; ++s) {
        const Patron& patron = table.slots[static_cast<std::size_t>(s)];
        if (!patron.isStored()) {
            continue;
        }
        const int n = UsablePointCount(patron);
        if (n < 2) {
            continue;
        }
        if (n != mappedFor) {
            mapIndexes(n, count, indexes);
            mappedFor = n;
        }
        const float error = patronError(patron, n, drawing, indexes);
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
    result.name = table.slots[static_cast<std::size_t>(bestSlot)].name;
    if (!(best < kRecognitionThreshold)) {
        return result;
    }
    // The action belongs to the first slot carrying the name; a 101st patron loaded from a file
    // whose name no lower slot carries answers for itself.
    int slot = FindSlotByName(table, result.name);
    if (slot < 0) {
        slot = bestSlot;
    }
    if (table.slots[static_cast<std::size_t>(slot)].isEmptied()) {
        return result;
    }
    result.outcome = MatchResult::Outcome::Recognised;
    result.slot = slot;
    return result;
}

} // namespace qs
