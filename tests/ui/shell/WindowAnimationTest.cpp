#include "ui/shell/WindowAnimation.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace qs::ui {
namespace {

QWidget* frameless() {
    auto* w = new QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint);
    w->resize(100, 80);
    return w;
}

TEST(WindowAnimationTest, ADurationOfZeroMeans500AndTheCallerSeesIt) {
    std::unique_ptr<QWidget> w(frameless());
    std::int16_t duration = 0;
    QElapsedTimer clock;
    clock.start();
    bool done = false;
    Qs_AnimateWindow_Voir(*w, duration, {}, [&] { done = true; });
    EXPECT_EQ(duration, 500);
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 3000));
    EXPECT_GE(clock.elapsed(), 450);
}

TEST(WindowAnimationTest, OpacityRisesDuringAShowAndTheOrderOfEffectsHolds) {
    std::unique_ptr<QWidget> w(frameless());
    std::int16_t duration = 400;
    QStringList order;
    Qs_AnimateWindow_Voir(
        *w, duration, [&] { order << QStringLiteral("repaint"); },
        [&] {
            order << QStringLiteral("done");
            EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        });
    // The call returned at once: the window is shown, transparent, and events keep flowing.
    EXPECT_TRUE(w->isVisible());
    EXPECT_LT(w->windowOpacity(), 0.2);
    std::vector<double> seen;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            seen.push_back(w->windowOpacity());
            return !order.isEmpty();
        },
        3000));
    ASSERT_GE(seen.size(), 3U);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_GT(seen[seen.size() / 2], seen.front());
    EXPECT_DOUBLE_EQ(w->windowOpacity(), 1.0);
    EXPECT_EQ(order, (QStringList{"repaint", "done"}));
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::FramelessWindowHint));
}

TEST(WindowAnimationTest, AHideEndsHiddenAndOpaqueForTheNextShow) {
    std::unique_ptr<QWidget> w(frameless());
    w->show();
    bool done = false;
    Qs_AnimateWindow_Cacher(*w, [&] { done = true; });
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 3000));
    EXPECT_FALSE(w->isVisible());
    EXPECT_DOUBLE_EQ(w->windowOpacity(), 1.0);

    bool again = false;
    Qs_AnimateWindow_Cacher(*w, [&] { again = true; }); // already hidden: nothing to fade
    EXPECT_TRUE(again);
}

TEST(WindowAnimationTest, ANewFadeCompletesTheRunningOneFirst) {
    std::unique_ptr<QWidget> w(frameless());
    std::int16_t duration = 1000;
    QStringList order;
    Qs_AnimateWindow_Voir(*w, duration, {}, [&] { order << QStringLiteral("shown"); });
    Qs_AnimateWindow_Cacher(*w, [&] { order << QStringLiteral("hidden"); });
    EXPECT_EQ(order, QStringList{"shown"});
    std::int16_t again = 0;
    Qs_AnimateWindow_Voir(*w, again, {}, [&] { order << QStringLiteral("shown again"); });
    EXPECT_EQ(order, (QStringList{"shown", "hidden"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return order.size() == 3; }, 3000));
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(isFading(*w));
}

TEST(WindowAnimationTest, SetTopmostKeepsTheWindowFramelessAndShown) {
    std::unique_ptr<QWidget> w(frameless());
    for (std::int16_t topmost : {std::int16_t{-1}, std::int16_t{0}}) {
        EXPECT_TRUE(SetTopmost(*w, topmost));
        EXPECT_EQ(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint), topmost == -1);
        EXPECT_TRUE(w->windowFlags().testFlag(Qt::FramelessWindowHint));
        EXPECT_TRUE(w->isVisible());
    }
}

} // namespace
} // namespace qs::ui
