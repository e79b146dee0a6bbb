#include "EventText.h"

#include "hook/evdev/EvdevRelay.h"

#include <gtest/gtest.h>

#include <string>

namespace qs::hook::evdev {
namespace {

using test::describe;
using test::parseEvents;

std::string describeStroke(const std::vector<StrokePoint>& points) {
    std::string out;
    for (const StrokePoint& p : points) {
        out += (out.empty() ? "" : " ") + std::to_string(p.x) + "," + std::to_string(p.y);
    }
    return out;
}

// A relay with what the virtual mouse got and the strokes it reported.
struct Harness {
    explicit Harness(unsigned button = 3) { relay.setButton(GestureButtonCode(button)); }

    void feed(const std::string& stream) {
        for (const auto& [device, event] : parseEvents(stream)) {
            relay.feed(device, event);
        }
    }
    std::string mouse() const { return describe(sent); }

    std::vector<input_event> sent;
    std::vector<std::string> strokes;
    EvdevRelay relay{{[this](const std::vector<input_event>& frame) {
                          // Every frame the virtual mouse gets is whole.
                          EXPECT_TRUE(!frame.empty() && frame.back().type == EV_SYN && frame.back().code == SYN_REPORT);
                          sent.insert(sent.end(), frame.begin(), frame.end());
                      },
                      [this](const std::vector<StrokePoint>& points) { strokes.push_back(describeStroke(points)); }}};
};

struct RelayCase {
    const char* name;
    unsigned button;
    const char* input;
    const char* mouse;   // what the applications see
    const char* strokes; // "" none, else the one stroke reported
};

void PrintTo(const RelayCase& row, std::ostream* os) {
    *os << row.name;
}

class RelayStreams : public ::testing::TestWithParam<RelayCase> {};

TEST_P(RelayStreams, SendOnWhatTheApplicationsOwnAndKeepStrokes) {
    const RelayCase& row = GetParam();
    Harness h(row.button);
    h.feed(row.input);
    EXPECT_EQ(h.mouse(), row.mouse);
    if (std::string(row.strokes).empty()) {
        EXPECT_TRUE(h.strokes.empty());
    } else {
        EXPECT_EQ(h.strokes, std::vector<std::string>{row.strokes});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Streams, RelayStreams,
    ::testing::Values(
        RelayCase{"motionWheelAndLeftClickUnchanged", 3, "x3 y-2 | w1 | scan L1 | scan L0 | h-1 | x1 | x1 |",
                  "x3 y-2 | w1 | scan L1 | scan L0 | h-1 | x1 | x1 |", ""},
        // The press is held back until the release shows it was a click, then sent as two frames.
        RelayCase{"plainRightClickReplayed", 3, "scan R1 | x1 | y2 | scan R0 |", "x1 | y2 | R1 | R0 |", ""},
        RelayCase{"lStrokeSwallowedPointerStillMoves", 3, "scan R1 | y20 | y20 | x20 | x20 | scan R0 |",
                  "y20 | y20 | x20 | x20 |", "0,0 0,20 0,40 20,40 40,40"},
        RelayCase{"motionInThePressAndReleaseFrames", 3, "x2 R1 | x10 | y7 R0 |", "x2 | x10 | y7 |",
                  "0,0 2,0 12,0 12,7"},
        RelayCase{"otherButtonsDuringAStrokePass", 3, "R1 | x20 | L1 | L0 | w-1 | R0 |", "x20 | L1 | L0 | w-1 |",
                  "0,0 20,0"},
        RelayCase{"framesOfTwoMiceNeverMix", 3, "@1 x1 @2 y5 | @1 y1 |", "y5 | x1 y1 |", ""},
        RelayCase{"secondMouseKeepsItsButtonWhileTheFirstDraws", 3, "@1 R1 | x20 | @2 R1 | R0 | @1 R0 |",
                  "x20 | R1 | R0 |", "0,0 20,0"},
        // After lost events the broken frame is dropped, never sent half.
        RelayCase{"lostEventsDropTheBrokenFrame", 3, "x1 drop x5 | x2 |", "x2 |", ""},
        // Another gesture button leaves the right one entirely to the applications.
        RelayCase{"sideButton", 8, "scan R1 | x20 | scan R0 | S1 | x20 | S0 |", "scan R1 | x20 | scan R0 | x20 |",
                  "0,0 20,0"},
        RelayCase{"extraButton", 9, "R1 | R0 | E1 | y-30 | E0 | E1 | E0 |", "R1 | R0 | y-30 | E1 | E0 |", "0,0 0,-30"},
        RelayCase{"middleButton", 2, "M1 | x-9 | M0 | R1 | R0 |", "x-9 | R1 | R0 |", "0,0 -9,0"},
        // The left button can never carry gestures: nothing is held back.
        RelayCase{"leftIsNoGestureButton", 1, "L1 | x20 | L0 |", "L1 | x20 | L0 |", ""}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(EvdevRelay, SuspendedTheGestureButtonPassesAndAStrokeBeingDrawnIsDropped) {
    Harness h;
    h.feed("R1 | x20 |");
    h.relay.setSuspended(true);
    h.feed("R0 | R1 | R0 |");
    h.relay.setSuspended(false);
    h.feed("R1 | R0 |");
    EXPECT_EQ(h.mouse(), "x20 | R0 | R1 | R0 | R1 | R0 |");
    EXPECT_TRUE(h.strokes.empty());
}

TEST(EvdevRelay, AMouseThatGoesAwayMidStrokeLeavesNothingToReplay) {
    Harness h;
    h.feed("@1 R1 | x1 @2 x3 |");
    h.relay.deviceGone(1);
    EXPECT_FALSE(h.relay.holding());
    // The unfinished frame of the lost mouse is gone; the other mouse's button is its own again.
    h.feed("@2 R1 | x30 | R0 | @1 R0 |");
    EXPECT_EQ(h.mouse(), "x3 | x30 | R0 |");
    EXPECT_EQ(h.strokes, std::vector<std::string>{"0,0 30,0"});
}

TEST(EvdevRelay, ChangingTheButtonMidStrokeDropsIt) {
    Harness h;
    h.feed("R1 | x20 |");
    h.relay.setButton(GestureButtonCode(8));
    h.feed("R0 |");
    EXPECT_EQ(h.mouse(), "x20 | R0 |");
    EXPECT_TRUE(h.strokes.empty());
}

} // namespace
} // namespace qs::hook::evdev
