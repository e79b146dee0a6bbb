#include "ui/effects/Fade.h"

#include "ui/widgets/PictureBox.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using qs::ui::PictureBox;

struct FadeCase {
    const char* what;
    QSize size;
    std::function<void(PictureBox&)> fill;
    QPoint first;
    QColor firstColour;
    QPoint last;
    QColor lastColour;
};

TEST(Fade, FirstAndLastBandsReadBackFromTheImage) {
    const auto colour = [](std::int32_t c, bool ttb, bool ltr, bool invert) {
        return [=](PictureBox& box) {
            std::int32_t copy = c;
            qs::ui::FadeColour(box, copy, ttb, ltr, invert);
        };
    };
    const FadeCase cases[] = {
        {"title bar, green, top to bottom",
         {331, 15},
         colour(65280, true, false, false),
         {200, 0},
         QColor(0, 0, 0),
         {5, 14},
         QColor(0, 255, 0)},
        {"red 1 ramps to full red",
         {100, 40},
         colour(1, true, false, false),
         {0, 0},
         QColor(0, 0, 0),
         {99, 39},
         QColor(255, 0, 0)},
        {"a one-pixel box shows the first band",
         {1, 1},
         colour(65280, true, false, false),
         {0, 0},
         QColor(0, 0, 0),
         {0, 0},
         QColor(0, 0, 0)},
        {"black stays black",
         {50, 20},
         colour(0, true, false, false),
         {0, 0},
         QColor(0, 0, 0),
         {49, 19},
         QColor(0, 0, 0)},
        {"both directions: the larger coordinate wins",
         {64, 64},
         colour(65280, true, true, false),
         {0, 63},
         QColor(0, 255, 0),
         {63, 0},
         QColor(0, 255, 0)},
        {"inverted by default",
         {40, 40},
         colour(255, false, true, true),
         {0, 20},
         QColor(255, 0, 0),
         {39, 20},
         QColor(0, 0, 0)},
        {"components default: blue, left to right, inverted",
         {90, 12},
         [](PictureBox& box) { qs::ui::FadeComponents(box); },
         {0, 11},
         QColor(0, 0, 255),
         {89, 0},
         QColor(0, 0, 0)},
        {"components green top to bottom",
         {60, 30},
         [](PictureBox& box) { qs::ui::FadeComponents(box, false, true, false, true, false, false); },
         {59, 0},
         QColor(0, 0, 0),
         {0, 29},
         QColor(0, 255, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PictureBox box;
        box.resize(c.size);
        c.fill(box);
        const QImage image = box.snapshot();
        ASSERT_EQ(image.size(), c.size);
        EXPECT_EQ(image.pixelColor(c.first), c.firstColour);
        EXPECT_EQ(image.pixelColor(c.last), c.lastColour);
    }
}

TEST(Fade, BothDirectionsMatchTheLaterBandAt512) {
    PictureBox box;
    box.resize(512, 512);
    std::int32_t green = 65280;
    qs::ui::FadeColour(box, green, true, true, false);
    const QImage image = box.snapshot();
    EXPECT_EQ(image.pixelColor(100, 300), QColor(0, 150, 0));
    EXPECT_EQ(image.pixelColor(301, 101), QColor(0, 150, 0));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(0, 0, 0));
}

TEST(Fade, WhiteIsNotResetAndTheDrawingSettingsStay) {
    PictureBox box;
    box.resize(80, 16);
    box.setForeColor(QColor(1, 2, 3));
    box.setDrawWidth(4);
    std::int32_t theme = 16777215;
    qs::ui::FadeColour(box, theme, true, false, false);
    EXPECT_EQ(theme, 16777215) << "resetting the caller's colour would blacken every later accent";
    EXPECT_EQ(box.snapshot().pixelColor(0, 15), QColor(255, 255, 255));
    EXPECT_EQ(box.foreColor(), QColor(1, 2, 3));
    EXPECT_EQ(box.drawWidth(), 4);
}

TEST(Fade, NoDirectionLeavesTheImageAlone) {
    PictureBox box;
    box.resize(30, 10);
    box.setBackColor(QColor(200, 0, 0));
    std::int32_t green = 65280;
    qs::ui::FadeColour(box, green, false, false);
    EXPECT_EQ(box.snapshot().pixelColor(15, 5), QColor(200, 0, 0));
}

TEST(Fade, RepaintsKeepTheGradient) {
    PictureBox box;
    box.resize(120, 15);
    std::int32_t green = 65280;
    qs::ui::FadeColour(box, green, true, false, false);
    box.show();
    box.repaint();
    const QImage shown = box.grab().toImage();
    EXPECT_EQ(shown.pixelColor(60, 0), QColor(0, 0, 0));
    EXPECT_EQ(shown.pixelColor(60, 14), QColor(0, 255, 0));
}

} // namespace
