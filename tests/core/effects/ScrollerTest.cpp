#include "core/effects/HelpText.h"
#include "core/effects/Scroller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(HelpText, ThirtyFourLinesAsWritten) {
    const auto lines = qs::SplitAtLineBreaks(qs::HelpText());
    ASSERT_EQ(lines.size(), 34u);
    EXPECT_EQ(lines[0], std::string(53, ':') + std::string(13, ' '));
    EXPECT_EQ(lines[4], std::string(53, ':') + std::string(4, ' '));
    EXPECT_EQ(lines[32], std::string(16, ' '));
    EXPECT_EQ(lines[33], "");
    const std::pair<std::size_t, const char*> exact[] = {
        {1, "              ::Aide de Quillstorm::"},     {6, "faire du dessin à l'écrant! "},
        {12, "à été associé, cette dernière ce lance "}, {18, "droit en maintenant la touche \"Ctrl\" appuyer. "},
        {19, "(Cf: icone à coté de l'heure)"},           {24, "le reproduire vous pouvez appuyer sur \"Save\"."},
        {31, "choix ou un texte de votre choix."},
    };
    for (const auto& [index, text] : exact) {
        EXPECT_EQ(lines[index], text) << index;
    }
}

TEST(HelpText, SplitAndTrim) {
    EXPECT_EQ(qs::SplitAtLineBreaks(""), std::vector<std::string>{""});
    EXPECT_EQ(qs::SplitAtLineBreaks("a\r\nb\nc\r\n"), (std::vector<std::string>{"a", "b\nc", ""}));
    EXPECT_EQ(qs::TrimBlanks("   "), "");
    EXPECT_EQ(qs::TrimBlanks("  a b "), "a b");
}

// A 330 × 192 panel with 13-pixel text, passed every 10 ms from a clock well past zero.
class ScrollerTest : public ::testing::Test {
protected:
    static constexpr int kTh = 13;
    static constexpr int kHeight = 192;

    void SetUp() override {
        state.start(330.0, kHeight, kTh);
        now = 100000;
    }
    // Passes every 10 ms until a step happens.
    qs::ScrollStep nextStep() {
        for (int i = 0; i < 10; ++i) {
            now += 10;
            if (auto step = state.pass(now)) {
                return *step;
            }
        }
        ADD_FAILURE() << "no step within 100 ms";
        return {};
    }
    // Steps until a line is brought in; returns the number of steps taken before it. The
    // steps before it redraw the line already entering, or nothing when `quiet`.
    int stepsUntilBroughtIn(qs::ScrollStep* last = nullptr, bool quiet = false) {
        for (int n = 0; n < 1000; ++n) {
            auto step = nextStep();
            if (step.broughtIn) {
                if (last) {
                    *last = step;
                }
                return n;
            }
            if (quiet) {
                EXPECT_EQ(step.text, "");
            }
        }
        ADD_FAILURE() << "no line brought in";
        return -1;
    }

    qs::ScrollState state;
    std::uint32_t now = 0;
};

TEST_F(ScrollerTest, GeometryBelowTheVisibleArea) {
    EXPECT_EQ(state.ScrollRect(), (qs::PixelRect{1, 1, 330, kHeight}));
    EXPECT_EQ(state.LineRect(), (qs::PixelRect{1, kHeight, 330, kHeight + kTh + 10}));
    EXPECT_EQ(state.ScrollLines().size(), 34u);
}

TEST_F(ScrollerTest, FirstLineAfterThPlusElevenStepsThenOneEveryThPixels) {
    qs::ScrollStep step;
    EXPECT_EQ(stepsUntilBroughtIn(&step, true), kTh + 11);
    EXPECT_EQ(*step.broughtIn, 0);
    EXPECT_EQ(step.text, std::string(53, ':'));
    EXPECT_EQ(step.lineRect.top, kHeight - 11);
    EXPECT_EQ(state.LineRect().top, kHeight - 12);
    for (int line = 1; line < 34; ++line) {
        ASSERT_EQ(stepsUntilBroughtIn(&step), kTh - 1) << line;
        ASSERT_EQ(*step.broughtIn, line);
        if (line == 1) {
            EXPECT_EQ(step.text, "::Aide de Quillstorm::");
        }
    }
    EXPECT_EQ(step.text, "");
    EXPECT_EQ(stepsUntilBroughtIn(&step), kTh - 1);
    EXPECT_EQ(*step.broughtIn, 0) << "after line 33 the text starts again";
}

TEST_F(ScrollerTest, StepsStrictlyMoreThanThirtyMsApartAcrossTheTickWrap) {
    state.pass(0xFFFFFFF0u);
    ASSERT_EQ(state.ScrollLastTick(), 0xFFFFFFF0u);
    const std::pair<std::uint32_t, bool> passes[] = {
        {0xFFFFFFFAu, false}, {0x0000000Eu, false}, {0x0000000Fu, true}, {0x0000002Du, false}, {0x0000002Eu, true}};
    for (const auto& [tick, steps] : passes) {
        EXPECT_EQ(state.pass(tick).has_value(), steps) << tick;
    }
}

TEST_F(ScrollerTest, PauseKeepsThePlaceAndDropsTheEnteringLine) {
    stepsUntilBroughtIn();
    const auto entering = nextStep();
    ASSERT_FALSE(entering.text.empty());

    EXPECT_FALSE(state.click());
    const auto rect = state.LineRect();
    EXPECT_FALSE(state.pass(now + 1000).has_value());
    EXPECT_EQ(state.LineRect(), rect);

    now += 1000;
    EXPECT_TRUE(state.click());
    auto step = nextStep();
    EXPECT_EQ(step.lineRect.top, rect.top);
    EXPECT_EQ(step.text, "") << "the line entering at the pause is not completed";
    qs::ScrollStep next;
    EXPECT_EQ(stepsUntilBroughtIn(&next, true), kTh - 3);
    EXPECT_EQ(*next.broughtIn, 1);
}

TEST_F(ScrollerTest, StopAndRestartFromLineZeroAtTheBottom) {
    for (int i = 0; i < 3; ++i) {
        stepsUntilBroughtIn();
    }
    state.stop();
    EXPECT_FALSE(state.ScrollRunning());
    EXPECT_TRUE(state.ScrollLines().empty());
    EXPECT_FALSE(state.pass(now + 1000).has_value());

    state.resetLineIndex();
    state.start(330.0, kHeight, kTh);
    now += 1000;
    qs::ScrollStep step;
    EXPECT_EQ(stepsUntilBroughtIn(&step, true), kTh + 11);
    EXPECT_EQ(*step.broughtIn, 0);
}

} // namespace
