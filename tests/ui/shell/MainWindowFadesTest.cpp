#include "ui/shell/MainWindowFades.h"

#include "support/FakeAnimationClock.h"
#include "ui/shell/WindowAnimation.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace qs::ui {
namespace {

// The window as the user sees it at one moment: fading "in" or "out", "shown" or "hidden".
struct Seen {
    int atMs;
    std::string state;
};

struct Case {
    const char* name;
    bool inTray;
    // When the window unloads (its closing fade-out is asked for); -1: never.
    int unloadAtMs;
    std::vector<Seen> seen;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class MainWindowFadesTest : public ::testing::TestWithParam<Case> {};

TEST_P(MainWindowFadesTest, TheStartUpFadesKeepTheirOrder) {
    const Case& c = GetParam();
    test::FakeAnimationClock clock;
    auto window = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window->resize(100, 80);
    MainWindowFades fades(*window);

    fades.startUp(1000, c.inTray);
    int now = 0;
    double opacity = window->windowOpacity();
    for (const Seen& s : c.seen) {
        while (now < s.atMs) {
            opacity = window->windowOpacity();
            clock.advanceBy(10);
            now += 10;
            if (now == c.unloadAtMs) {
                fades.fadeOut();
                opacity = window->windowOpacity();
                clock.advanceBy(10);
                now += 10;
            }
        }
        std::string state = "shown";
        if (!window->isVisible()) {
            state = "hidden";
        } else if (isFading(*window)) {
            state = window->windowOpacity() > opacity ? "in" : "out";
        }
        EXPECT_EQ(state, s.state) << "at " << s.atMs << " ms, opacity " << window->windowOpacity();
    }
    EXPECT_DOUBLE_EQ(window->windowOpacity(), 1.0) << "opaque for whoever shows it next";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MainWindowFadesTest,
    ::testing::Values(
        // The fade-out waits for the whole fade-in, then takes the window to the tray.
        Case{"FadeInThenOut", true, -1, {{20, "in"}, {500, "in"}, {990, "in"}, {1100, "out"}, {1400, "hidden"}}},
        // An unload during the fade-in cuts it short and still gets its whole closing fade.
        Case{"UnloadDuringTheFadeIn",
             true,
             400,
             {{300, "in"}, {430, "out"}, {650, "out"}, {800, "hidden"}, {2000, "hidden"}}},
        // Without a notification area the window is the only way back: it stays.
        Case{"NoNotificationArea", false, -1, {{500, "in"}, {1100, "shown"}, {3000, "shown"}}},
        Case{"NoNotificationAreaThenUnload", false, 1200, {{1100, "shown"}, {1300, "out"}, {1600, "hidden"}}}),
    [](const ::testing::TestParamInfo<Case>& row) { return std::string(row.param.name); });

// The hide button's blend lasts the time it is given (500 ms), the closing fade-out 300 ms.
TEST(MainWindowFadesTest, EachFadeOutLastsItsOwnTime) {
    const struct {
        bool blend;
        int lastsMs;
    } rows[] = {{true, 500}, {false, kHideMs}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.blend ? "blendOut" : "fadeOut");
        test::FakeAnimationClock clock;
        auto window = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint);
        MainWindowFades fades(*window);
        window->show();
        if (row.blend) {
            fades.blendOut(500);
        } else {
            fades.fadeOut();
        }
        clock.advanceBy(row.lastsMs - 40);
        EXPECT_TRUE(window->isVisible());
        EXPECT_GT(window->windowOpacity(), 0.0);
        clock.advanceBy(60);
        EXPECT_FALSE(window->isVisible());
    }
}

// Without a notification area a hide (the hide button, a fade-out) would strand the window:
// it is minimised instead, and the next fade-in ("Voir", --show) brings it back.
TEST(MainWindowFadesWithoutTray, HidingMinimisesAndTheNextFadeInRestores) {
    test::FakeAnimationClock clock;
    bool inTray = false;
    auto window = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window->resize(100, 80);
    MainWindowFades fades(*window, [&inTray] { return inTray; });
    window->show();
    for (const bool blend : {true, false}) {
        SCOPED_TRACE(blend ? "blendOut" : "fadeOut");
        if (blend) {
            fades.blendOut(500);
        } else {
            fades.fadeOut();
        }
        clock.advanceBy(1000);
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(window->isMinimized());
        fades.fadeIn(0);
        clock.advanceBy(1000);
        EXPECT_TRUE(window->isVisible());
        EXPECT_FALSE(window->isMinimized());
    }
    // Once the icon is in a notification area, a hide hides again.
    inTray = true;
    fades.fadeOut();
    clock.advanceBy(1000);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->isMinimized());
}

} // namespace
} // namespace qs::ui
