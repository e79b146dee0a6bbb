#include "core/recognition/FindPatron.h"

#include "DrawingFromPoints.h"
#include "core/recognition/Rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

using qs::test::Points;
using Outcome = qs::MatchResult::Outcome;

void put(qs::PatronTable& table, int slot, const std::string& name, const Points& points) {
    qs::Patron& p = table.patrons[static_cast<std::size_t>(slot)];
    p.name = name;
    p.x.clear();
    p.y.clear();
    for (const auto& [x, y] : points) {
        p.x.push_back(x);
        p.y.push_back(y);
    }
    p.pointCount = static_cast<std::int16_t>(points.size());
    if (p.isStored()) {
        ++table.PatronCount;
    }
}

const Points kLine = {{0, 0}, {10, 0}, {20, 0}, {30, 0}};
const Points kFar = {{0, 0}, {0, 40}, {0, 80}, {0, 120}};

TEST(FindPatron, PicksTheBestPatronWithTheExactRules) {
    struct Case {
        const char* what;
        Points drawing;
        std::vector<std::tuple<int, std::string, Points>> slots;
        int patronCount; // -1: as counted from the stored slots
        Outcome outcome;
        int slot;
        std::string name;
        float error;
    };
    const float farError = static_cast<float>((std::sqrt(1700.0) + std::sqrt(6800.0) + std::sqrt(15300.0)) / 3);
    const std::vector<Case> cases = {
        {"no stored patron", kLine, {}, -1, Outcome::NotRecognised, -1, "", 2000.0F},
        {"identical points", kLine, {{0, "LIGNE", kLine}}, -1, Outcome::Recognised, 0, "LIGNE", 0.0F},
        {"error of exactly 25 is not recognised",
         {{0, 0}, {0, 0}},
         {{0, "A", {{0, 0}, {25, 0}}}},
         -1,
         Outcome::NotRecognised,
         -1,
         "A",
         25.0F},
        {"error just below 25 is recognised",
         {{0, 0}, {0.01F, 0}},
         {{0, "A", {{0, 0}, {25, 0}}}},
         -1,
         Outcome::Recognised,
         0,
         "A",
         static_cast<float>(25.0 - static_cast<double>(0.01F))},
        {"equal errors: the lower slot wins",
         kLine,
         {{0, "BAS", kLine}, {1, "HAUT", kLine}},
         -1,
         Outcome::Recognised,
         0,
         "BAS",
         0.0F},
        {"the patron is laid onto the first point of the stroke",
         {{5, 7}, {15, 7}, {25, 7}, {35, 7}},
         {{0, "LIGNE", kLine}},
         -1,
         Outcome::Recognised,
         0,
         "LIGNE",
         0.0F},
        {"patron points round half to even",
         {{0, 0}, {2, 0}},
         {{0, "P", {{0, 0}, {2.5F, 0}}}},
         -1,
         Outcome::Recognised,
         0,
         "P",
         0.0F},
        {"index mapping rounds half to even (k=1 of 3 against 6 points takes index 2)",
         {{0, 0}, {99, 99}, {10, 0}, {99, 99}, {99, 99}, {20, 0}},
         {{0, "P", {{0, 0}, {10, 0}, {20, 0}}}},
         -1,
         Outcome::Recognised,
         0,
         "P",
         0.0F},
        {"a one-point drawing is compared with its single point",
         {{0, 0}},
         {{0, "P", {{0, 0}, {3, 4}, {6, 8}}}},
         -1,
         Outcome::Recognised,
         0,
         "P",
         7.5F},
        {"an emptied slot 0 does not block recognition",
         kLine,
         {{0, "-", {}}, {1, "LIGNE", kLine}},
         -1,
         Outcome::Recognised,
         1,
         "LIGNE",
         0.0F},
        {"live patrons above emptied slots are searched",
         kLine,
         {{0, "-", {}}, {1, "-", {}}, {2, "LIGNE", kLine}},
         1,
         Outcome::Recognised,
         2,
         "LIGNE",
         0.0F},
        {"a one-point patron takes no part",
         kLine,
         {{0, "POINT", {{0, 0}}}},
         -1,
         Outcome::NotRecognised,
         -1,
         "",
         2000.0F},
        {"far patron is not recognised", kLine, {{0, "LOIN", kFar}}, -1, Outcome::NotRecognised, -1, "LOIN", farError},
        {"duplicate names: the first slot carrying the name answers",
         kLine,
         {{0, "A", kFar}, {1, "A", kLine}},
         -1,
         Outcome::Recognised,
         0,
         "A",
         0.0F},
    };
    for (const auto& c : cases) {
        qs::PatronTable table;
        for (const auto& [slot, name, points] : c.slots) {
            put(table, slot, name, points);
        }
        if (c.patronCount >= 0) {
            table.PatronCount = static_cast<std::uint8_t>(c.patronCount);
        }
        const qs::MatchResult r = qs::FindPatron(qs::test::DrawingFromPoints(c.drawing), table);
        EXPECT_EQ(r.outcome, c.outcome) << c.what;
        EXPECT_EQ(r.slot, c.slot) << c.what;
        EXPECT_EQ(r.name, c.name) << c.what;
        EXPECT_FLOAT_EQ(r.error, c.error) << c.what;
    }
}

TEST(FindPatron, EmptyDrawingRunsNothing) {
    qs::PatronTable table;
    put(table, 0, "LIGNE", kLine);
    EXPECT_EQ(qs::FindPatron(qs::test::DrawingFromPoints({}), table).outcome, Outcome::NoDrawing);
}

TEST(FindPatron, OddPatronsStayInsideTheirValues) {
    qs::PatronTable table;
    // A point count larger than the values held, and a loaded patron of more than 501 points.
    put(table, 0, "COURT", kLine);
    table.patrons[0].pointCount = 400;
    Points many;
    for (int i = 0; i < 3000; ++i) {
        many.emplace_back(static_cast<float>(i % 64), 0.0F);
    }
    put(table, 1, "LONG", many);
    const qs::MatchResult r = qs::FindPatron(qs::test::DrawingFromPoints(kLine), table);
    EXPECT_EQ(r.outcome, Outcome::Recognised);
    EXPECT_EQ(r.name, "COURT");

    // The 101st patron of a loaded file answers for itself when no lower slot carries its name.
    qs::PatronTable full;
    for (int s = 0; s < qs::kSlotCount - 1; ++s) {
        put(full, s, "F" + std::to_string(s), kFar);
    }
    put(full, 100, "DERNIER", kLine);
    const qs::MatchResult last = qs::FindPatron(qs::test::DrawingFromPoints(kLine), full);
    EXPECT_EQ(last.outcome, Outcome::Recognised);
    EXPECT_EQ(last.slot, 100);
}

// The search written out plainly, point by point, to hold the quick one to the very same
// arithmetic: every error must come out as the same float, bit for bit.
float plainError(const qs::Patron& p, const qs::Drawing& d) {
    const int n = qs::UsablePointCount(p);
    const auto round = [](float v) { return static_cast<double>(qs::Nearest(static_cast<double>(v))); };
    const double offX = static_cast<float>(round(p.x[0]) - static_cast<double>(d.x[0]));
    const double offY = static_cast<float>(round(p.y[0]) - static_cast<double>(d.y[0]));
    double sum = 0.0;
    for (int k = 1; k < n; ++k) {
        const double relative = static_cast<double>(k) / static_cast<double>(n - 1);
        const auto j = static_cast<std::size_t>(qs::Nearest(relative * static_cast<double>(d.count - 1)));
        const auto u = static_cast<std::size_t>(k);
        const double dx = round(p.x[u]) - static_cast<double>(d.x[j]) - offX;
        const double dy = round(p.y[u]) - static_cast<double>(d.y[j]) - offY;
        sum += std::sqrt(dx * dx + dy * dy);
    }
    return static_cast<float>(sum / static_cast<double>(n - 1));
}

std::uint32_t bits(float f) {
    std::uint32_t b = 0;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

TEST(FindPatron, MatchesThePlainSearchBitForBit) {
    std::mt19937 rng(20240611);
    std::uniform_real_distribution<float> box(-4.0F, 68.0F);
    std::uniform_int_distribution<int> percent(0, 99);
    // Mostly box values; some exact halves (ties), some beyond the 32-bit range, some NaN.
    const auto value = [&] {
        const int pick = percent(rng);
        if (pick < 15) {
            return std::floor(box(rng)) + 0.5F;
        }
        if (pick == 15) {
            return percent(rng) < 50 ? 3.0e9F : -5.0e9F;
        }
        if (pick == 16 && percent(rng) < 20) {
            return std::numeric_limits<float>::quiet_NaN();
        }
        return box(rng);
    };
    for (int trial = 0; trial < 300; ++trial) {
        qs::Drawing d;
        d.count = static_cast<std::int16_t>(std::uniform_int_distribution<int>(1, qs::kMaxPoints)(rng));
        for (int i = 0; i < d.count; ++i) {
            d.x[static_cast<std::size_t>(i)] = std::uniform_real_distribution<float>(0.0F, 64.0F)(rng);
            d.y[static_cast<std::size_t>(i)] = std::uniform_real_distribution<float>(0.0F, 48.0F)(rng);
        }
        // Patrons near the drawing (so that errors stay below 2000 and compete), of point counts
        // that repeat, differ, and pass 501; clean ones, and ones with odd values.
        qs::PatronTable table;
        const int patrons = std::uniform_int_distribution<int>(1, 8)(rng);
        const bool odd = trial % 3 == 0;
        for (int s = 0; s < patrons; ++s) {
            const int sizes[] = {
                2, 3, d.count + 1, qs::kMaxPoints, 700, std::uniform_int_distribution<int>(2, 600)(rng)};
            const int n = std::max(2, sizes[std::uniform_int_distribution<int>(0, 5)(rng)]);
            Points points;
            for (int k = 0; k < n; ++k) {
                if (odd) {
                    points.emplace_back(value(), value());
                } else {
                    const auto j = static_cast<std::size_t>(k * (d.count - 1) / (n - 1));
                    points.emplace_back(d.x[j] + box(rng) / 8.0F, d.y[j] + box(rng) / 8.0F);
                }
            }
            put(table, s, "P" + std::to_string(s), points);
        }
        float best = 2000.0F;
        int bestSlot = -1;
        for (int s = 0; s < patrons; ++s) {
            const float e = plainError(table.patrons[static_cast<std::size_t>(s)], d);
            if (e < best) {
                best = e;
                bestSlot = s;
            }
        }
        const qs::MatchResult r = qs::FindPatron(d, table);
        ASSERT_EQ(bits(r.error), bits(best)) << "trial " << trial << ": " << r.error << " against " << best;
        ASSERT_EQ(r.name, bestSlot < 0 ? "" : "P" + std::to_string(bestSlot)) << "trial " << trial;
    }
}

} // namespace

TEST(FindPatron, NearMissNamesTheNearestPatronBesideTheThreshold) {
    using Outcome = qs::MatchResult::Outcome;
    struct Case {
        qs::MatchResult result;
        std::string text;
    };
    const std::vector<Case> cases = {
        {{Outcome::NotRecognised, -1, "ROND", 31.4F}, "le plus proche : ROND, écart 31 pour 25"},
        {{Outcome::NotRecognised, -1, "Z", 25.4F}, "le plus proche : Z, écart 25,4 pour 25"}, // not "25 pour 25"
        {{Outcome::NotRecognised, -1, "Z", 25.0F}, "le plus proche : Z, écart 25,0 pour 25"},
        {{Outcome::NotRecognised, -1, "", 2000.0F}, ""}, // no patron to compare
        {{Outcome::Recognised, 0, "ROND", 3.0F}, ""},
        {{Outcome::NoDrawing, -1, "", 2000.0F}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qs::NearMissText(c.result), c.text) << c.result.name << " " << c.result.error;
    }
}
