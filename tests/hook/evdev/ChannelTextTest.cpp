#include "hook/evdev/ChannelText.h"

#include <gtest/gtest.h>

namespace qs::hook::evdev {
namespace {

TEST(ChannelText, StrokeLinesComeBackAsTheyWent) {
    std::vector<StrokePoint> points{{0, 0}, {-3, 17}, {2147483647, -2147483647 - 1}};
    const std::string line = strokeLine(points);
    ASSERT_EQ(line, "stroke 0,0 -3,17 2147483647,-2147483648\n");
    EXPECT_EQ(parseStrokeLine(line.substr(0, line.size() - 1)), points);

    std::vector<StrokePoint> full(kMaxStrokePoints, StrokePoint{1, 2});
    const std::string fullLine = strokeLine(full);
    EXPECT_EQ(parseStrokeLine(fullLine.substr(0, fullLine.size() - 1)), full);
    full.push_back({3, 4});
    const std::string tooLong = strokeLine(full);
    EXPECT_EQ(parseStrokeLine(tooLong.substr(0, tooLong.size() - 1)), std::nullopt);
}

TEST(ChannelText, AnythingElseIsNoStroke) {
    for (const char* line : {"ready", "strokes 1,2", "stroke 1", "stroke 1,", "stroke ,2", "stroke 1,2 ", "stroke 1;2",
                             "stroke 1,2x", "stroke 99999999999,0", "failed stroke 1,2", "stroke  1,2"}) {
        EXPECT_EQ(parseStrokeLine(line), std::nullopt) << line;
    }
    EXPECT_EQ(parseStrokeLine("stroke"), std::vector<StrokePoint>{});
}

} // namespace
} // namespace qs::hook::evdev
