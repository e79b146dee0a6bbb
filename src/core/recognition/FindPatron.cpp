#include "core/recognition/FindPatron.h"

#include "core/recognition/Rounding.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qs {

namespace {

constexpr double kMagic = 6755399441055744.0; // 1.5 x 2^52
constexpr double kWide = 2147483647.0;

// Nearest() as a double: adding and removing 1.5 x 2^52 rounds half to even in the default
// rounding mode, exact for every value inside the 32-bit range; others take Nearest() itself.
inline double nearestValue(double d) {
    if (std::fabs(d) < kWide) {
        return (d + kMagic) - kMagic;
    }
    return static_cast<double>(Nearest(d));
}

// The Drawing point compared with patron point k (the point at the same relative position,
// j = Nearest(k / (n - 1) x (count - 1))), widened once per point count rather than per patron.
class MappedDrawing {
public:
    void map(const Drawing& drawing, int n, int count) {
        if (n == m_n) {
            return;
        }
        m_n = n;
        const auto size = static_cast<std::size_t>(n);
        if (size <= kMaxPoints) {
            m_x = m_inlineX.data();
            m_y = m_inlineY.data();
        } else {
            m_wideX.resize(size);
            m_wideY.resize(size);
            m_x = m_wideX.data();
            m_y = m_wideY.data();
        }
        const double last = static_cast<double>(n - 1);
        const double span = static_cast<double>(count - 1);
        for (std::size_t k = 0; k < size; ++k) {
            // j lies in 0..count-1, far inside the range where nearestValue is exact.
            const double relative = static_cast<double>(k) / last;
            const auto j = static_cast<std::size_t>((relative * span + kMagic) - kMagic);
            m_x[k] = static_cast<double>(drawing.x[j]);
            m_y[k] = static_cast<double>(drawing.y[j]);
        }
    }
    const double* x() const { return m_x; }
    const double* y() const { return m_y; }

private:
    int m_n = -1;
    double* m_x = nullptr;
    double* m_y = nullptr;
    std::array<double, kMaxPoints> m_inlineX;
    std::array<double, kMaxPoints> m_inlineY;
    std::vector<double> m_wideX;
    std::vector<double> m_wideY;
};

// Distances of patron points [0, len) to their mapped Drawing points, each patron value rounded
// as the buffer holds it. Returns false when a value lies outside the 32-bit range (or is NaN),
// where the quick rounding does not hold; the caller then takes the careful path.
bool quickDistances(const float* px, const float* py, const double* mx, const double* my, double offX, double offY,
                    std::size_t len, double* out) {
    std::size_t k = 0;
    bool inRange = true;
#if defined(__SSE2__)
    // Two points at a time: every operation is the same correctly rounded one as below, so the
    // distances are the very same doubles; only the square roots run side by side.
    const __m128d magic = _mm_set1_pd(kMagic);
    const __m128d wide = _mm_set1_pd(kWide);
    const __m128d absMask = _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFFLL));
    const __m128d ox = _mm_set1_pd(offX);
    const __m128d oy = _mm_set1_pd(offY);
    __m128d ok = _mm_castsi128_pd(_mm_set1_epi64x(-1));
    for (; k + 2 <= len; k += 2) {
        const __m128d vx = _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(px + k))));
        const __m128d vy = _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(py + k))));
        ok = _mm_and_pd(
            ok, _mm_and_pd(_mm_cmplt_pd(_mm_and_pd(vx, absMask), wide), _mm_cmplt_pd(_mm_and_pd(vy, absMask), wide)));
        const __m128d bx = _mm_sub_pd(_mm_add_pd(vx, magic), magic);
        const __m128d by = _mm_sub_pd(_mm_add_pd(vy, magic), magic);
        const __m128d dx = _mm_sub_pd(_mm_sub_pd(bx, _mm_loadu_pd(mx + k)), ox);
        const __m128d dy = _mm_sub_pd(_mm_sub_pd(by, _mm_loadu_pd(my + k)), oy);
        _mm_storeu_pd(out + k, _mm_sqrt_pd(_mm_add_pd(_mm_mul_pd(dx, dx), _mm_mul_pd(dy, dy))));
    }
    inRange = _mm_movemask_pd(ok) == 3;
#endif
    for (; k < len; ++k) {
        const double vx = static_cast<double>(px[k]);
        const double vy = static_cast<double>(py[k]);
        inRange = inRange && std::fabs(vx) < kWide && std::fabs(vy) < kWide;
        const double dx = ((vx + kMagic) - kMagic) - mx[k] - offX;
        const double dy = ((vy + kMagic) - kMagic) - my[k] - offY;
        out[k] = std::sqrt(dx * dx + dy * dy);
    }
    return inRange;
}

float patronError(const Patron& patron, int n, const Drawing& drawing, const MappedDrawing& mapped) {
    const float* px = patron.x.data();
    const float* py = patron.y.data();
    const double offX =
        static_cast<double>(static_cast<float>(nearestValue(px[0]) - static_cast<double>(drawing.x[0])));
    const double offY =
        static_cast<double>(static_cast<float>(nearestValue(py[0]) - static_cast<double>(drawing.y[0])));
    // Distances a block at a time, then added in point order, as one plain loop would.
    constexpr std::size_t kBlock = 128;
    std::array<double, kBlock> block;
    double sum = 0.0;
    bool inRange = true;
    for (std::size_t k = 1; k < static_cast<std::size_t>(n) && inRange; k += kBlock) {
        const std::size_t len = std::min(kBlock, static_cast<std::size_t>(n) - k);
        inRange = quickDistances(px + k, py + k, mapped.x() + k, mapped.y() + k, offX, offY, len, block.data());
        for (std::size_t i = 0; i < len; ++i) {
            sum += block[i];
        }
    }
    if (!inRange) {
        // Values beyond the 32-bit range saturate when rounded: the careful path, point by point.
        sum = 0.0;
        for (std::size_t k = 1; k < static_cast<std::size_t>(n); ++k) {
            const double dx = nearestValue(static_cast<double>(px[k])) - mapped.x()[k] - offX;
            const double dy = nearestValue(static_cast<double>(py[k])) - mapped.y()[k] - offY;
            sum += std::sqrt(dx * dx + dy * dy);
        }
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
    MappedDrawing mapped;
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
        mapped.map(drawing, n, count);
        const float error = patronError(patron, n, drawing, mapped);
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

} // namespace qs
