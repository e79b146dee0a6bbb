#include "core/recognition/Drawing.h"

#include "DrawingFromPoints.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

struct RecordingSink : qs::DotSink {
    std::string log;
    void erase() override { log += "erase;"; }
    void dot(double x, double y, int size) override {
        log += std::to_string(x) + "," + std::to_string(y) + "/" + std::to_string(size) + ";";
    }
};

// The expected value is computed in double and stored as float, as normalisation does.
float scaled(double v, double min, double extent, double divisor) {
    return static_cast<float>((v - min) * extent / divisor);
}

TEST(NormaliseDrawing, ScalesWithTheExactArithmetic) {
    struct Case {
        const char* what;
        std::vector<std::pair<float, float>> in;
        std::vector<std::pair<float, float>> out;
    };
    const std::vector<Case> cases = {
        {"nearly horizontal line: flat y axis scaled against 1",
         {{100, 300}, {400, 305}},
         {{0, 0}, {64, scaled(305, 300, 48, 1 - 300)}}},
        {"single point: both axes flat", {{500, 400}}, {{0, 0}}},
        {"stroke right of 2000 keeps minX at 2000",
         {{2100, 50}, {2500, 650}},
         {{scaled(2100, 2000, 64, 500), 0}, {64, 48}}},
        {"bounds move only on a strict crossing of the integer bound",
         {{2000.4F, 0}, {2100, 100}},
         {{scaled(2000.4F, 2000, 64, 100), 0}, {64, 48}}},
        {"bounds round half to even",
         {{10.5F, 20.5F}, {110, 120}},
         {{scaled(10.5, 10, 64, 100), scaled(20.5, 20, 48, 100)}, {64, scaled(120, 20, 48, 100)}}},
        {"negative positions never raise max above 0",
         {{-50, -40}, {-20, -10}},
         {{0, 0}, {scaled(-20, -50, 64, 50), scaled(-10, -40, 48, 40)}}},
        {"flat axis whose minimum is 1 maps to 0 instead of dividing by 0",
         {{1, 100}, {5, 200}, {3, 150}},
         {{0, 0}, {0, 48}, {0, 24}}},
    };
    for (const auto& c : cases) {
        qs::Drawing d = qs::test::DrawingFromPoints(c.in);
        qs::NormaliseDrawing(d, nullptr);
        for (std::size_t i = 0; i < c.out.size(); ++i) {
            EXPECT_EQ(d.x[i], c.out[i].first) << c.what << " point " << i;
            EXPECT_EQ(d.y[i], c.out[i].second) << c.what << " point " << i;
            EXPECT_TRUE(std::isfinite(d.x[i]) && std::isfinite(d.y[i])) << c.what;
        }
        EXPECT_EQ(d.count, static_cast<std::int16_t>(c.in.size())) << c.what;
    }
}

TEST(NormaliseDrawing, ReportsEachDotAndMarksTheLastOne) {
    qs::Drawing d = qs::test::DrawingFromPoints({{0, 0}, {100, 100}});
    RecordingSink sink;
    qs::NormaliseDrawing(d, &sink);
    EXPECT_EQ(sink.log, "erase;0.000000,0.000000/1;64.000000,48.000000/3;");

    qs::Drawing single = qs::test::DrawingFromPoints({{500, 400}});
    RecordingSink one;
    qs::NormaliseDrawing(single, &one);
    // 0 x 64 / (1 - 500) is a negative zero: still the thumbnail's corner.
    EXPECT_EQ(one.log, "erase;-0.000000,-0.000000/3;");
}

TEST(NormaliseDrawing, EmptyOrCorruptCountIsSafe) {
    qs::Drawing empty = qs::test::DrawingFromPoints({});
    empty.x[0] = 7;
    RecordingSink sink;
    qs::NormaliseDrawing(empty, &sink);
    EXPECT_EQ(sink.log, "erase;");
    EXPECT_EQ(empty.x[0], 7.0F);

    qs::Drawing negative = qs::test::DrawingFromPoints({{3, 3}});
    negative.count = -5;
    qs::NormaliseDrawing(negative, nullptr);
    EXPECT_EQ(negative.x[0], 3.0F);

    qs::Drawing tooMany;
    tooMany.count = 30000;
    qs::NormaliseDrawing(tooMany, nullptr); // must stay inside the 501 entries
    EXPECT_EQ(qs::DrawingPointCount(tooMany), qs::kMaxPoints);
}

TEST(ClearDrawing, ZeroesEveryPointAndKeepsTheCount) {
    qs::Drawing d = qs::test::DrawingFromPoints({{1, 2}, {3, 4}});
    d.x[500] = 9;
    d.y[500] = 9;
    qs::ClearDrawing(d);
    for (std::size_t i = 0; i < static_cast<std::size_t>(qs::kMaxPoints); ++i) {
        ASSERT_EQ(d.x[i], 0.0F);
        ASSERT_EQ(d.y[i], 0.0F);
    }
    EXPECT_EQ(d.count, 2);
}

} // namespace
