#include "ui/effects/MosaicAnimator.h"

#include "EffectsTestSupport.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/Twips.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using qs::ui::MosaicAnimator;
using qs::ui::PictureBox;

class MosaicTest : public ::testing::Test {
protected:
    MosaicTest() : anim(box) {
        box.resize(qs::ui::twips(4950), qs::ui::twips(2880));
        box.setTextFont(qs::test::panelFont());
        box.clear();
    }
    static QImage uniform(const QColor& c) {
        QImage image(207, 184, QImage::Format_RGB32);
        image.fill(c);
        return image;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            anim.frame();
        }
    }

    PictureBox box;
    MosaicAnimator anim;
};

TEST_F(MosaicTest, CharacterGreenFollowsThePictureInBothPhases) {
    struct Case {
        const char* what;
        QColor pixel;
        int positive;
        int negative;
    };
    const Case cases[] = {
        {"black", Qt::black, 50, 255},
        {"white", Qt::white, 255, 0},
        {"red", Qt::red, 50, 255},
        {"blue", Qt::blue, 50, 255},
        {"grey", QColor(120, 120, 120), 120, 135},
    };
    for (const auto& c : cases) {
        for (const bool negative : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (negative ? " negative" : " positive"));
            anim.setPicture(uniform(c.pixel));
            anim.start();
            while (anim.negativePhase() != negative) {
                anim.frame();
            }
            box.clear();
            frames(4);
            ASSERT_EQ(anim.negativePhase(), negative);
            const int want = negative ? c.negative : c.positive;
            int maxGreen = 0;
            int stray = 0;
            const QImage image = box.image();
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const QRgb p = image.pixel(x, y);
                    maxGreen = std::max(maxGreen, qGreen(p));
                    stray += (qRed(p) != 0 || qBlue(p) != 0) ? 1 : 0;
                }
            }
            EXPECT_EQ(stray, 0) << "only the green channel is printed";
            EXPECT_LE(maxGreen, want);
            EXPECT_GE(maxGreen, want * 9 / 10) << "characters are printed in the cell's green";
        }
    }
}

TEST_F(MosaicTest, PhaseFlipsAfterThirteenFramesAndARestartIsPositive) {
    anim.start();
    frames(12);
    EXPECT_FALSE(anim.negativePhase());
    frames(1);
    EXPECT_TRUE(anim.negativePhase());
    frames(13);
    EXPECT_FALSE(anim.negativePhase());

    frames(18);
    ASSERT_TRUE(anim.negativePhase());
    anim.stop();
    EXPECT_FALSE(anim.isRunning());
    anim.start();
    EXPECT_TRUE(anim.isRunning());
    EXPECT_FALSE(anim.negativePhase());
    frames(7);
    EXPECT_FALSE(anim.negativePhase()) << "the frame counter is not reset by a start";
    frames(1);
    EXPECT_TRUE(anim.negativePhase());
}

TEST_F(MosaicTest, StartStretchesThePictureOntoTheWorkSurface) {
    QImage half(207, 184, QImage::Format_RGB32);
    half.fill(Qt::black);
    for (int y = 0; y < half.height(); ++y) {
        for (int x = 0; x < half.width() / 2; ++x) {
            half.setPixel(x, y, qRgb(255, 255, 255));
        }
    }
    anim.setPicture(half);
    anim.start();
    const QImage& surface = anim.workSurface();
    EXPECT_EQ(surface.size(), QSize(329, 183));
    EXPECT_EQ(surface.pixelColor(150, 180), QColor(Qt::white));
    EXPECT_EQ(surface.pixelColor(175, 0), QColor(Qt::black));

    // The closed panel keeps no surface; the next start paints a whole one again.
    anim.stop();
    EXPECT_TRUE(anim.workSurface().isNull());
    anim.start();
    EXPECT_EQ(anim.workSurface().size(), QSize(329, 183));
    EXPECT_EQ(anim.workSurface().pixelColor(150, 180), QColor(Qt::white));
}

TEST_F(MosaicTest, FramesNeverClearThePanel) {
    box.fillBox(QRectF(0, 0, 330, 192), QColor(200, 0, 0));
    anim.setPicture(uniform(Qt::white));
    anim.start();
    frames(1);
    const int kept = qs::test::countPixels(box.image(), [](QRgb p) { return qRed(p) > 0; });
    EXPECT_GT(kept, 100) << "what was there shows between and through the characters";
}

// Decoded without loading an image plugin, which the program would keep until it ends.
TEST(AboutPicture, IsCompiledIn) {
    const QImage picture = MosaicAnimator::aboutPicture();
    EXPECT_EQ(picture.size(), QSize(207, 184));
    EXPECT_GT(qs::test::countPixels(picture, [](QRgb p) { return qGreen(p) > 200; }), 500);
#ifdef __linux__
    QFile maps(QStringLiteral("/proc/self/maps"));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    EXPECT_FALSE(maps.readAll().contains("/imageformats/"));
#endif
}

} // namespace
