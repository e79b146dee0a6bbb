#include "hook/common/KeyRelay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qs::hook {
namespace {

// One raw key event: '+' press, '-' release; C/c left/right Ctrl, S/s left/right Shift;
// a trailing '*' means a stroke is being drawn at that moment.
struct RelayCase {
    const char* name;
    std::vector<std::string> events;
    std::string expected; // "v17" key down 17, "^17" key up 17, "x" stroke abandoned
};

std::string run(const std::vector<std::string>& events) {
    KeyRelay relay;
    std::string out;
    for (const auto& e : events) {
        const Modifier modifier = (e[1] == 'C' || e[1] == 'c') ? Modifier::Ctrl : Modifier::Shift;
        const std::uint32_t keycode = (e[1] == 'C') ? 37 : (e[1] == 'c') ? 105 : (e[1] == 'S') ? 50 : 62;
        const bool drawing = e.size() > 2 && e[2] == '*';
        const KeyOutcome o = e[0] == '+' ? relay.press(modifier, keycode, drawing) : relay.release(modifier, keycode);
        if (o.abandonStroke) {
            out += "x";
        }
        if (o.keyDown != 0) {
            out += "v" + std::to_string(o.keyDown);
        }
        if (o.keyUp != 0) {
            out += "^" + std::to_string(o.keyUp);
        }
        out += ' ';
    }
    return out;
}

void PrintTo(const RelayCase& row, std::ostream* os) {
    *os << row.name;
}

class Relay : public ::testing::TestWithParam<RelayCase> {};

TEST_P(Relay, Notifications) {
    EXPECT_EQ(run(GetParam().events), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, Relay,
    ::testing::Values(RelayCase{"ctrlTap", {"+C", "-C"}, "v17 ^17 "},
                      RelayCase{"ctrlRepeatAndDoubleRelease", {"+C", "+C", "+C", "-C", "-C"}, "v17   ^17  "},
                      RelayCase{"bothCtrlKeys", {"+C", "+c", "-C", "-c"}, "v17   ^17 "},
                      RelayCase{"releaseWithoutPress", {"-C", "-S"}, "  "},
                      RelayCase{"ctrlDuringStroke", {"+C*", "-C"}, "xv17 ^17 "},
                      // Typing capitals must not suspend capture.
                      RelayCase{"shiftWhileTyping", {"+S", "-S", "+s", "-s"}, "    "},
                      RelayCase{"shiftDuringStroke", {"+S*", "-S"}, "xv16  "},
                      RelayCase{"shiftHeldBeforeStroke", {"+S", "+S*", "-S"}, "   "},
                      RelayCase{"shiftThenCtrlDuringStroke", {"+S*", "+C*", "-C", "-S"}, "xv16 xv17 ^17  "}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(KeyRelay, HeldFollowsEveryKeyOfTheModifier) {
    KeyRelay relay;
    relay.press(Modifier::Ctrl, 37, false);
    relay.press(Modifier::Ctrl, 105, false);
    relay.release(Modifier::Ctrl, 37);
    EXPECT_TRUE(relay.held(Modifier::Ctrl));
    EXPECT_FALSE(relay.held(Modifier::Shift));
    relay.release(Modifier::Ctrl, 105);
    EXPECT_FALSE(relay.held(Modifier::Ctrl));
}

} // namespace
} // namespace qs::hook
