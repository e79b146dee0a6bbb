#include "hook/common/StrokeRecorder.h"

#include <gtest/gtest.h>

#include <vector>

namespace qs::hook {
namespace {

struct HoldCase {
    const char* name;
    std::vector<StrokePoint> moves; // after a press at (100, 100)
    bool stroke;
};

void PrintTo(const HoldCase& row, std::ostream* os) {
    *os << row.name;
}

class ClickOrStroke : public ::testing::TestWithParam<HoldCase> {};

TEST_P(ClickOrStroke, DecidedByDistanceFromThePress) {
    StrokeRecorder recorder;
    recorder.begin(100, 100);
    for (const auto& p : GetParam().moves) {
        recorder.add(p.x, p.y);
    }
    EXPECT_EQ(recorder.finish(), GetParam().stroke);
    EXPECT_FALSE(recorder.recording());
}

INSTANTIATE_TEST_SUITE_P(
    Holds, ClickOrStroke,
    ::testing::Values(HoldCase{"still", {}, false}, HoldCase{"tremble", {{101, 99}, {103, 102}, {100, 101}}, false},
                      HoldCase{"edgeOfRadius", {{104, 100}, {100, 96}}, false},
                      HoldCase{"diagonalInside", {{103, 102}}, false}, HoldCase{"justBeyond", {{105, 100}}, true},
                      HoldCase{"diagonalBeyond", {{104, 103}}, true},
                      // Away and back again still drew something.
                      HoldCase{"outAndBack", {{110, 100}, {100, 100}}, true}, HoldCase{"negative", {{-20, -30}}, true}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(StrokeRecorder, KeepsEveryPlaceOfAShortStrokeOnce) {
    StrokeRecorder recorder;
    recorder.begin(0, 0);
    for (int i = 1; i < 100; ++i) {
        recorder.add(i, 2 * i);
    }
    recorder.add(99, 198); // the release, where the last motion left the pointer
    ASSERT_TRUE(recorder.finish());
    ASSERT_EQ(recorder.points().size(), 100U);
    EXPECT_EQ(recorder.points()[37], (StrokePoint{37, 74}));
    EXPECT_EQ(recorder.points().back(), (StrokePoint{99, 198}));
}

TEST(StrokeRecorder, LongStrokesStayWithinTheCapAndKeepTheirEnds) {
    for (const int total : {501, 502, 777, 1000, 1001, 5000}) {
        StrokeRecorder recorder;
        recorder.begin(0, 0);
        for (int i = 1; i < total; ++i) {
            recorder.add(i, -i);
        }
        ASSERT_TRUE(recorder.finish());
        const auto& points = recorder.points();
        ASSERT_LE(points.size(), kMaxStrokePoints) << total;
        // Thinned evenly rather than cut: the shape still spans the whole hold.
        EXPECT_GT(points.size(), kMaxStrokePoints / 2) << total;
        EXPECT_EQ(points.front(), (StrokePoint{0, 0})) << total;
        EXPECT_EQ(points.back(), (StrokePoint{total - 1, 1 - total})) << total;
        for (std::size_t i = 1; i < points.size(); ++i) {
            ASSERT_LT(points[i - 1].x, points[i].x) << total << " at " << i;
        }
    }
}

TEST(StrokeRecorder, CancelledHoldIsNeitherStrokeNorRecording) {
    StrokeRecorder recorder;
    recorder.begin(0, 0);
    recorder.add(50, 50);
    recorder.cancel();
    recorder.add(60, 60);
    EXPECT_FALSE(recorder.recording());
    EXPECT_FALSE(recorder.finish());
    EXPECT_TRUE(recorder.points().empty());
}

TEST(LastStroke, HandsOverTheSameStrokeAgainAndNeverMoreThanTheCap) {
    LastStroke last;
    StrokePoint out[kMaxStrokePoints];
    EXPECT_EQ(last.copyTo(out), 0);

    last.store({{1, 2}, {3, 4}, {5, 6}});
    for (int round = 0; round < 2; ++round) {
        out[1] = {};
        ASSERT_EQ(last.copyTo(out), 3);
        EXPECT_EQ(out[1], (StrokePoint{3, 4}));
    }

    std::vector<StrokePoint> huge(kMaxStrokePoints + 40, StrokePoint{7, 8});
    last.store(huge);
    EXPECT_EQ(last.copyTo(out), static_cast<std::int32_t>(kMaxStrokePoints));
}

} // namespace
} // namespace qs::hook
