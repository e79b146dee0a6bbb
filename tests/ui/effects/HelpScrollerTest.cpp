#include "ui/effects/HelpScroller.h"

#include "EffectsTestSupport.h"
#include "support/FakeClock.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/Twips.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using qs::ui::HelpScroller;
using qs::ui::PictureBox;

bool lit(QRgb p) {
    return qGreen(p) > 0;
}

class ScrollerTest : public ::testing::Test {
protected:
    ScrollerTest() : scroller(box, clock) {
        box.resize(qs::ui::twips(4950), qs::ui::twips(2880));
        box.setTextFont(qs::test::panelFont());
        box.clear();
        box.setForeColor(QColor(0, 255, 0));
    }
    // Passes every 10 ms until one step is taken.
    void step() {
        const int before = scroller.state().LineRect().top;
        for (int i = 0; i < 10 && scroller.state().LineRect().top == before; ++i) {
            clock.advance(10);
            scroller.pass();
        }
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) {
            step();
        }
    }
    // Steps until the line index moves on, that is until a new line is brought in.
    void stepsUntilNextLine() {
        const int index = scroller.state().ScrollLineIndex();
        for (int i = 0; i < 500 && scroller.state().ScrollLineIndex() == index; ++i) {
            step();
        }
    }

    PictureBox box;
    qs::test::FakeClock clock{5000};
    HelpScroller scroller;
};

TEST_F(ScrollerTest, TheFirstLineRisesInFromTheBottomAndTheBottomRowIsCleared) {
    scroller.start();
    const int th = scroller.state().textHeight();
    steps(th + 11);
    EXPECT_EQ(qs::test::countPixels(box.image(), lit), 0) << "nothing shows before the first line enters";
    step();
    const QImage& image = box.image();
    EXPECT_GT(qs::test::countPixels(image.copy(0, image.height() - 12, image.width(), 12), lit), 0);
    EXPECT_EQ(qs::test::countPixels(image.copy(0, image.height() - 1, image.width(), 1), lit), 0);
    EXPECT_EQ(qs::test::countPixels(image.copy(0, 0, image.width(), image.height() - 12), lit), 0);
}

TEST_F(ScrollerTest, RollsTheScrollRectangleOnlyByOnePixelPerStep) {
    scroller.start();
    box.fillBox(QRectF(100, 100, 1, 1), Qt::white);
    box.fillBox(QRectF(0, 100, 1, 1), Qt::white);
    box.fillBox(QRectF(50, 0, 1, 1), Qt::white);
    step();
    const QImage image = box.snapshot();
    EXPECT_EQ(image.pixelColor(100, 99), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(100, 100), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(0, 100), QColor(Qt::white)) << "the leftmost column does not roll";
    EXPECT_EQ(image.pixelColor(50, 0), QColor(Qt::white)) << "the top row does not roll";
}

TEST_F(ScrollerTest, APauseFreezesTheTextAndTheEnteringLineIsNotCompleted) {
    // Text taller than the 11 rows shown at once, so the entering line takes steps to appear.
    QFont tall = box.textFont();
    tall.setPixelSize(36);
    box.setTextFont(tall);
    PictureBox other;
    other.resize(box.size());
    other.setTextFont(box.textFont());
    other.clear();
    other.setForeColor(box.foreColor());
    HelpScroller unpaused(other, clock);
    scroller.start();
    unpaused.start();
    const auto bothStep = [&] {
        const int before = scroller.state().LineRect().top;
        while (scroller.state().LineRect().top == before) {
            clock.advance(10);
            scroller.pass();
            unpaused.pass();
        }
    };
    for (int i = 0; i < scroller.state().textHeight() + 14; ++i) {
        bothStep();
    }
    ASSERT_EQ(scroller.state().ScrollLineIndex(), 1);

    QSignalSpy ended(&scroller, &HelpScroller::loopEnded);
    scroller.click();
    EXPECT_FALSE(scroller.isRunning());
    EXPECT_EQ(ended.count(), 1);
    const QImage paused = box.image().copy();
    clock.advance(500);
    scroller.pass();
    EXPECT_EQ(box.image(), paused);

    scroller.click();
    EXPECT_TRUE(scroller.isRunning());
    const int litAtPause = qs::test::countPixels(box.image(), lit);
    const int litUnpaused = qs::test::countPixels(other.image(), lit);
    for (int i = 0; i < 4; ++i) {
        bothStep();
    }
    EXPECT_LE(qs::test::countPixels(box.image(), lit), litAtPause);
    EXPECT_GT(qs::test::countPixels(other.image(), lit), litUnpaused) << "without the pause the line keeps appearing";
}

TEST_F(ScrollerTest, TimerDrivenAndStoppable) {
    qs::test::FakeClock still{0};
    HelpScroller timed(box, still);
    QSignalSpy ended(&timed, &HelpScroller::loopEnded);
    timed.start();
    still.set(1000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return timed.state().ScrollLastTick() == 1000u; }, 5000))
        << "the timer takes a step without being asked";
    timed.stop();
    EXPECT_FALSE(timed.isRunning());
    EXPECT_EQ(ended.count(), 1);
    EXPECT_TRUE(timed.state().ScrollLines().empty());
    still.set(2000);
    QTest::qWait(30);
    EXPECT_EQ(timed.state().ScrollLastTick(), 1000u);
}

TEST_F(ScrollerTest, AClickWhileThePanelIsOffOnlyFlipsTheFlag) {
    scroller.click();
    EXPECT_TRUE(scroller.isRunning());
    clock.advance(1000);
    scroller.pass();
    EXPECT_EQ(qs::test::countPixels(box.image(), lit), 0);
    scroller.click();
    EXPECT_FALSE(scroller.isRunning());
}

TEST_F(ScrollerTest, RestartAfterALineResetBeginsAtLineZero) {
    scroller.start();
    for (int i = 0; i < 3; ++i) {
        stepsUntilNextLine();
    }
    ASSERT_EQ(scroller.state().ScrollLineIndex(), 3);
    scroller.stop();
    scroller.resetLineIndex();
    box.clear();
    scroller.start();
    EXPECT_EQ(scroller.state().LineRect().top, box.height());
    stepsUntilNextLine();
    EXPECT_EQ(scroller.state().ScrollLineIndex(), 1);
}

TEST(HelpScrollerSizes, ATinyPanelRollsWithoutHarm) {
    for (const QSize size : {QSize(0, 0), QSize(1, 1), QSize(3, 40)}) {
        PictureBox box;
        box.resize(size);
        qs::test::FakeClock clock;
        HelpScroller scroller(box, clock);
        scroller.start();
        for (int i = 0; i < 200; ++i) {
            clock.advance(31);
            scroller.pass();
        }
        EXPECT_GT(scroller.state().ScrollLineIndex(), 0) << size.width() << "x" << size.height();
    }
}

TEST(PictxtHoverText, OneTextPerPanel) {
    EXPECT_EQ(qs::ui::PictxtHoverText(true, false),
              QString::fromUtf8("Recliquez sur 'Aides' ou sur le texte pour basculer le défilement."));
    EXPECT_EQ(qs::ui::PictxtHoverText(false, true), QString::fromUtf8("Recliquez sur 'à propos'"));
    EXPECT_EQ(qs::ui::PictxtHoverText(false, false), QString());
}

} // namespace
