#include "ui/overlay/FeedbackPopup.h"
#include "ui/overlay/Trail.h"
#include "ui/overlay/TrailFollower.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <QTest>

#include <gtest/gtest.h>

namespace qs::ui {
namespace {

// Neither overlay may ever come between the user and the desktop.
void expectNeverTakesInput(const QWidget& w) {
    const Qt::WindowFlags f = w.windowFlags();
    EXPECT_TRUE(f.testFlag(Qt::WindowTransparentForInput)) << w.objectName().toStdString();
    EXPECT_TRUE(f.testFlag(Qt::WindowDoesNotAcceptFocus)) << w.objectName().toStdString();
    EXPECT_TRUE(f.testFlag(Qt::X11BypassWindowManagerHint)) << w.objectName().toStdString();
    EXPECT_TRUE(w.testAttribute(Qt::WA_ShowWithoutActivating)) << w.objectName().toStdString();
}

TEST(FeedbackPopupTest, SaysTheTextBesideThePointerAndStaysOnItsScreen) {
    FeedbackPopup popup;
    expectNeverTakesInput(popup);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const struct {
        QPoint pointer;
        bool rightOf;
        bool below;
    } cases[] = {
        {screen.topLeft() + QPoint(100, 100), true, true},
        {screen.bottomRight() - QPoint(2, 2), false, false},
    };
    for (const auto& c : cases) {
        popup.say(QStringLiteral("Patron Z retrouvé!"), Qt::green, Qt::green, c.pointer);
        EXPECT_TRUE(popup.isVisible());
        EXPECT_EQ(popup.text(), QStringLiteral("Patron Z retrouvé!"));
        const QRect g = popup.geometry();
        EXPECT_TRUE(screen.contains(g)) << g.x() << "," << g.y();
        EXPECT_EQ(g.left() > c.pointer.x(), c.rightOf);
        EXPECT_EQ(g.top() > c.pointer.y(), c.below);
        EXPECT_FALSE(g.contains(c.pointer)) << "never under the pointer";
    }
    auto* timer = popup.findChild<QTimer*>(QStringLiteral("TimerRetour"));
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), FeedbackPopup::kShownMs);
    timer->stop();
    QMetaObject::invokeMethod(timer, "timeout");
    EXPECT_FALSE(popup.isVisible());
}

TEST(TrailTest, FollowsTheStrokeAndLeavesAtItsEnd) {
    for (const bool translucent : {true, false}) {
        Trail trail(translucent);
        expectNeverTakesInput(trail);
        EXPECT_EQ(trail.testAttribute(Qt::WA_TranslucentBackground), translucent);
        trail.begin({100, 100});
        trail.extend({200, 100});
        trail.extend({200, 180});
        EXPECT_TRUE(trail.isVisible());
        const QPoint origin = trail.pos();
        EXPECT_TRUE(trail.path().boundingRect().contains(QPointF(QPoint(150, 100) - origin)));
        if (!translucent) {
            // The shape is the line: on it, not beside it.
            EXPECT_TRUE(trail.shape().contains(QPoint(150, 100) - origin));
            EXPECT_TRUE(trail.shape().contains(QPoint(200, 150) - origin));
            EXPECT_FALSE(trail.shape().contains(QPoint(150, 140) - origin));
            EXPECT_FALSE(trail.shape().contains(QPoint(150, 110) - origin));
        }
        trail.end();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !trail.isVisible(); }, 1000));
        EXPECT_TRUE(trail.path().isEmpty());
        trail.extend({300, 300}); // a late point after the end draws nothing
        EXPECT_FALSE(trail.isVisible());
    }
}

// A quick flick comes in one burst, press to release, before any frame: the trail still paints
// every point it was given (the whole line in its shape) before it goes.
TEST(TrailTest, AStrokeEndedBeforeAnyFrameIsPaintedBeforeItGoes) {
    for (const bool translucent : {true, false}) {
        SCOPED_TRACE(translucent);
        Trail trail(translucent);
        struct PaintWatch : QObject {
            explicit PaintWatch(Trail& t) : trail(t) {}
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::Paint) {
                    const QPoint end = QPoint(400, 300) - trail.pos();
                    sawWholePath = sawWholePath || trail.path().boundingRect().contains(QPointF(end) - QPointF(1, 1));
                    sawWholeShape = sawWholeShape || trail.translucent() || trail.mask().contains(end - QPoint(1, 0));
                }
                return false;
            }
            Trail& trail;
            bool sawWholePath = false;
            bool sawWholeShape = false;
        } watch(trail);
        trail.installEventFilter(&watch);
        trail.begin({100, 100});
        for (int i = 1; i <= 30; ++i) {
            trail.extend({100 + i * 10, 100 + i * 200 / 30});
        }
        trail.end();
        EXPECT_FALSE(trail.drawing());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !trail.isVisible(); }, 1000));
        EXPECT_TRUE(watch.sawWholePath) << "the stroke left unpainted";
        EXPECT_TRUE(watch.sawWholeShape) << "the shape never held the stroke's end";
    }
}

TEST(TrailFollowerTest, DrawsOnlyStrokesThatCaptureTakes) {
    const struct {
        const char* what;
        bool enabled;
        bool capturing;
        QPoint to;
        bool drawn;
        int holdMs = 0;
        std::int64_t heldMs = 0;
    } cases[] = {
        {"a stroke", true, true, {120, 100}, true},
        {"a click's drift", true, true, {103, 102}, false},
        {"trail off", false, true, {120, 100}, false},
        {"capture paused", true, false, {120, 100}, false},
        {"a stroke before the hold delay", true, true, {120, 100}, true, 300, 299},
        {"a drag held past the hold delay", true, true, {120, 100}, false, 300, 300},
    };
    for (const auto& c : cases) {
        Trail trail(false);
        bool capturing = c.capturing;
        std::int64_t now = 1000;
        TrailFollower follower(
            trail, [&capturing] { return capturing; }, [&now] { return now; });
        follower.setEnabled(c.enabled);
        follower.setHoldMs(c.holdMs);
        follower.pressed({100, 100});
        now += c.heldMs;
        follower.moved(c.to);
        EXPECT_EQ(trail.drawing(), c.drawn) << c.what;
        follower.released();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !trail.isVisible(); }, 1000)) << c.what;
    }
    // Turned off in the middle of a stroke, the trail goes at once.
    Trail trail(true);
    TrailFollower follower(trail, {});
    follower.setEnabled(true);
    follower.pressed({100, 100});
    follower.moved({150, 150});
    ASSERT_TRUE(trail.isVisible());
    follower.setEnabled(false);
    EXPECT_FALSE(trail.isVisible());
}

} // namespace
} // namespace qs::ui
