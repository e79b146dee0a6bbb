#include "core/recognition/FindPatron.h"

#include "core/recognition/Rounding.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace qs {

namespace {

constexpr double kMagic = 6755399441055744.0; // 1.5 x 2^52

// nearest() as a double: adding and removing 1.5 x 2^52 rounds half to even in the default
// rounding mode, exact for every value inside the 32-bit range; others take nearest() itself.
inline double nearestValue(double d) {
    if (std::fabs(d) < 2147483647.0) {
        return (d + kMagic) - kMagic;
    }
    return static_cast<double>(nearest(d));
}

// The Drawing index compared with patron point k: the point at the same relative position.
void mapIndexes(int n, int count, std::vector<std::uint32_t>& indexes) {
    indexes.resize(static_cast<std::size_t>(n));
    indexes[0] = 0;
    for (int k = 1; k < n; ++k) {
        const double relative = static_cast<double>(k) / static_cast<double>(n - 1);
        indexes[static_cast<std::size_t>(k)] =
            static_cast<std::uint32_t>(nearestValue(relative * static_cast<double>(count - 1)));
    }
}

// The patron's points rounded, as the buffer holds them while it is compared.
void roundPoints(const std::vector<float>& values, int n, std::vector<double>& rounded) {
    rounded.resize(static_cast<std::size_t>(n));
    bool wide = false;
    for (std::size_t k = 0; k < static_cast<std::size_t>(n); ++k) {
        const double d = static_cast<double>(values[k]);
        wide = wide || !(std::fabs(d) < 2147483647.0);
        rounded[k] = (d + kMagic) - kMagic;
    }
    if (wide) {
        for (std::size_t k = 0; k < static_cast<std::size_t>(n); ++k) {
            rounded[k] = nearestValue(static_cast<double>(values[k]));
        }
    }
}

struct Scratch {
    std::vector<std::uint32_t> indexes;
    std::vector<double> bx;
    std::vector<double> by;
};

float patronError(const Patron& patron, int n, const Drawing& drawing, Scratch& s) {
    roundPoints(patron.x, n, s.bx);
    roundPoints(patron.y, n, s.by);
    const double offX = static_cast<double>(static_cast<float>(s.bx[0] - static_cast<double>(drawing.x[0])));
    const double offY = static_cast<double>(static_cast<float>(s.by[0] - static_cast<double>(drawing.y[0])));
    double sum = 0.0;
    for (std::size_t k = 1; k < static_cast<std::size_t>(n); ++k) {
        const std::uint32_t j = s.indexes[k];
        const double dx = s.bx[k] - static_cast<double>(drawing.x[j]) - offX;
        const double dy = s.by[k] - static_cast<double>(drawing.y[j]) - offY;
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
    Scratch scratch;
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
            mapIndexes(n, count, scratch.indexes);
            mappedFor = n;
        }
        const float error = patronError(patron, n, drawing, scratch);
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
