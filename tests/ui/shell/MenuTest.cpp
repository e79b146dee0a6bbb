#include "ui/shell/Menu.h"

#include "platform/fake/ScriptedHookLibrary.h"
#include "platform/TrayHosts.h"
#include "support/FakeClock.h"
#include "support/FakeDialogs.h"
#include "ui/library/StateIcons.h"
#include "ui/shell/Cls_Systray.h"
#include "ui/shell/TrayHost.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace qs::ui {
namespace {

// Records what the menu asks of the main window, in order.
class RecordingTrayHost final : public TrayHost {
public:
    bool isMainWindowVisible() const override { return visible; }
    void showMainWindow() override { log << QStringLiteral("show"); }
    void showCaptureIcon(bool running) override { log << (running ? QStringLiteral("On") : QStringLiteral("Off")); }
    std::int32_t themeColour() const override { return theme; }
    void setThemeColour(std::int32_t colour) override {
        theme = colour;
        log << QStringLiteral("theme %1").arg(colour);
    }
    void coloriser(std::int32_t colour) override { log << QStringLiteral("coloriser %1").arg(colour); }
    void FillThumbnailList() override { log << QStringLiteral("fill"); }
    void unloadActions() override { log << QStringLiteral("unload Actions"); }
    void unloadMainWindow() override { log << QStringLiteral("unload QS"); }

    bool visible = false;
    std::int32_t theme = 65280;
    QStringList log;
};

class MenuTest : public ::testing::Test {
protected:
    void runQueued() { QApplication::processEvents(); }

    RecordingTrayHost host;
    ScriptedHookLibrary hook;
    test::FakeDialogs dialogs;
    test::FakeClock clock;
    Menu menu{host, hook, dialogs, clock};
};

TEST_F(MenuTest, HoldsTheFourCommandsAndTheOptionsAboveExitBetweenSeparators) {
    QStringList items;
    for (QAction* a : menu.mnuMenu().actions()) {
        items << a->objectName() + QLatin1Char('=') + (a->isSeparator() ? QStringLiteral("-") : a->text());
    }
    EXPECT_EQ(items, (QStringList{"mnuVoir=Voir", "mnuSep1=-", "mnuPause=Pause", "mnuSep2=-", "mnucolor=Couleurs",
                                  "sep3=-", "mnuReglages=Réglages...", "sep4=-", "mnuExit=Exit"}));
    EXPECT_TRUE(menu.mnuPause()->isCheckable());
    EXPECT_FALSE(menu.pauseChecked());
}

TEST_F(MenuTest, PauseKeepsTheCheckMarkTrueToCapture) {
    menu.mnuPause()->trigger();
    EXPECT_TRUE(menu.pauseChecked());
    EXPECT_TRUE(hook.suspended());
    menu.mnuPause()->trigger();
    EXPECT_FALSE(menu.pauseChecked());
    EXPECT_FALSE(hook.suspended());
    EXPECT_EQ(hook.transcript(), "DLL_STOP 1|DLL_STOP 0");
    EXPECT_EQ(host.log, (QStringList{"Off", "On"}));

    // Long after the last opening the mark still knows that capture is stopped.
    menu.mnuPause()->trigger();
    for (int i = 0; i < 3; ++i) {
        runQueued();
    }
    EXPECT_TRUE(menu.pauseChecked());
    // Another path resumed capture: the next Pause pauses again instead of doing nothing.
    hook.DLL_STOP(0);
    menu.captureResumed();
    menu.mnuPause()->trigger();
    EXPECT_TRUE(hook.suspended());
}

TEST_F(MenuTest, ColoursTakeTheDialogsAnswerAndACancelKeepsTheColour) {
    const struct {
        std::int32_t answer; // -1: cancelled
        std::int32_t expected;
    } cases[] = {{-1, 65280}, {255, 255}};
    for (const auto& c : cases) {
        host.theme = 65280;
        host.log.clear();
        dialogs.colours = {c.answer};
        menu.mnucolor()->trigger();
        runQueued();
        const QString e = QString::number(c.expected);
        EXPECT_EQ(host.log, (QStringList{"theme " + e, "coloriser " + e, "fill"})) << c.answer;
    }
    EXPECT_EQ(dialogs.unexpected, 0);
}

TEST_F(MenuTest, ExitUnloadsTheActionsWindowBeforeTheMainWindow) {
    menu.mnuExit()->trigger();
    runQueued();
    EXPECT_EQ(host.log, (QStringList{"unload Actions", "unload QS"}));
}

TEST_F(MenuTest, ReglagesAsksForTheOptionsWindowOnceTheMenuHasClosed) {
    int asked = 0;
    QObject::connect(&menu, &Menu::optionsRequested, [&asked] { ++asked; });
    menu.mnuReglages()->trigger();
    EXPECT_EQ(asked, 0);
    runQueued();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(host.log.isEmpty()) << "the main window is not involved";
}

TEST_F(MenuTest, VoirShowsTheMainWindow) {
    menu.mnuVoir()->trigger();
    runQueued();
    EXPECT_EQ(host.log, QStringList{"show"});
}

TEST_F(MenuTest, TrayReportsOpenTheMenuOnlyWhileTheMainWindowIsHidden) {
    host.visible = true;
    menu.trayNotified();
    EXPECT_FALSE(menu.mnuMenu().isVisible());
    host.visible = false;
    menu.trayNotified();
    EXPECT_TRUE(menu.mnuMenu().isVisible());
    menu.mnuMenu().hide();
}

// The window with the keyboard has just been hidden: the menu opens only once the focus has
// moved (the window manager's late focus change would close it), or after the longest wait.
TEST_F(MenuTest, TrayReportsRightAfterTheActiveWindowHidWaitForTheFocusToMove) {
    QWidget hidden;
    QWidget other;
    for (bool focusMoves : {true, false}) {
        hidden.show();
        hidden.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&hidden));
        hidden.hide();
        menu.trayNotified();
        EXPECT_FALSE(menu.mnuMenu().isVisible()) << focusMoves;
        menu.trayNotified(); // a second report while waiting opens nothing more
        if (focusMoves) {
            other.show();
            other.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
            other.hide();
            runQueued();
            EXPECT_TRUE(menu.mnuMenu().isVisible());
        } else {
            runQueued();
            clock.advance(Menu::kFocusWaitMs - 1);
            EXPECT_FALSE(menu.mnuMenu().isVisible());
            clock.advance(1);
            EXPECT_TRUE(menu.mnuMenu().isVisible());
        }
        menu.mnuMenu().hide();
    }
}

TEST(Cls_SystrayTest, KeepsTipAndIconAndSaysOnceThatTheTrayIsMissing) {
    test::FakeDialogs dialogs;
    dialogs.buttons = {mb::kOk};
    test::FakeClock clock;
    Cls_Systray systray(clock, &dialogs);
    systray.setTrayWait(300);
    QWidget main;
    main.setWindowIcon(QIcon(paintStateIcon(StateIcon::On, 32)));
    const bool docked = systray.CreateIcon(main, QStringLiteral("Quillstorm"));
    EXPECT_EQ(systray.titre(), QStringLiteral("Quillstorm"));
    if (!docked) { // no tray host on the offscreen platform
        // A tray host may still be starting: the user is told only once the wait is over.
        EXPECT_TRUE(dialogs.asked.empty());
        clock.advance(299);
        EXPECT_TRUE(dialogs.asked.empty());
        clock.advance(200); // the first look after the wait
        ASSERT_EQ(dialogs.asked.size(), 1U);
        EXPECT_EQ(dialogs.asked[0].text, Cls_Systray::kNoTrayText.toStdString());
        EXPECT_EQ(dialogs.asked[0].style, mb::kOkInformation) << "information, not an error";
        systray.CreateIcon(main, QStringLiteral("Quillstorm"));
        clock.advance(10000);
        EXPECT_EQ(dialogs.asked.size(), 1U);
    }
    main.setWindowIcon(QIcon(paintStateIcon(StateIcon::Off, 32)));
    systray.Icon(main);
    EXPECT_EQ(systray.currentIcon().cacheKey(), main.windowIcon().cacheKey());
    systray.setTitre(QStringLiteral("Autre titre"));
    EXPECT_EQ(systray.titre(), QStringLiteral("Autre titre"));
    systray.DeleteIcon();
    EXPECT_FALSE(systray.isShown());
}

// A desktop whose notification area the test brings up.
class FakeTrayHosts final : public TrayHosts {
public:
    bool statusNotifierHost() const override { return sni; }
    bool embeddingTray() const override { return embedding; }
    bool ownItemRegistered() const override { return itemRegistered; }

    bool sni = false;
    bool embedding = false;
    bool itemRegistered = false;
};

// The shell draws the icon's tip above every window: while the menu is open the icon has none,
// and a title changed meanwhile is the tip once the menu closes.
TEST(Cls_SystrayTest, TheTipGivesWayToTheOpenMenu) {
    FakeTrayHosts hosts;
    hosts.embedding = true;
    test::FakeClock clock;
    Cls_Systray systray(clock);
    systray.setHosts(&hosts);
    RecordingTrayHost host;
    ScriptedHookLibrary hook;
    test::FakeDialogs dialogs;
    Menu menu(host, hook, dialogs, clock);
    menu.attach(systray);
    QWidget main;
    systray.CreateIcon(main, QStringLiteral("Quillstorm"));
    ASSERT_EQ(systray.shownTip(), QStringLiteral("Quillstorm"));
    menu.trayNotified();
    ASSERT_TRUE(menu.mnuMenu().isVisible());
    EXPECT_EQ(systray.shownTip(), QString());
    systray.setTitre(QStringLiteral("Quillstorm (pause)"));
    EXPECT_EQ(systray.shownTip(), QString());
    menu.mnuMenu().hide();
    EXPECT_EQ(systray.shownTip(), QStringLiteral("Quillstorm (pause)"));
    systray.DeleteIcon();
}

// The icon's menu goes to the host the icon went to, whenever that host came: a Status Notifier
// host opens it itself on a right click, an embedding tray reports the click instead.
TEST(Cls_SystrayTest, HandsTheMenuToAStatusNotifierHostWhenEverItComes) {
    struct Case {
        const char* name;
        bool atStart;
        bool sni;
        bool embedding;
        // The watcher lists the program's item (Qt found a host, maybe one that came a moment
        // after the program asked).
        bool itemRegistered;
        bool menuToHost;
    };
    const Case cases[] = {
        {"status notifier host from the start", true, true, true, true, true},
        {"embedding tray from the start", true, false, true, false, false},
        {"status notifier host that comes late", false, true, false, true, true},
        {"panel with both that comes late", false, true, true, true, true},
        {"embedding tray that comes late", false, false, true, false, false},
        {"host that came between the two questions", false, false, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::FakeDialogs dialogs;
        test::FakeClock clock;
        FakeTrayHosts hosts;
        QMenu menu;
        Cls_Systray systray(clock, &dialogs);
        systray.setHosts(&hosts);
        systray.setContextMenu(&menu);
        systray.setTrayWait(3000);
        QSignalSpy appeared(&systray, &Cls_Systray::trayAppeared);
        QWidget main;
        main.setWindowIcon(QIcon(paintStateIcon(StateIcon::On, 32)));
        // What the desktop answers once its panel is up; Qt registers the item as it shows the icon.
        const auto bringUp = [&] {
            hosts.sni = c.sni;
            hosts.embedding = c.embedding;
            hosts.itemRegistered = c.itemRegistered;
        };
        if (c.atStart) {
            bringUp();
        }
        const bool docked = systray.CreateIcon(main, QStringLiteral("Quillstorm"));
        EXPECT_EQ(docked, c.atStart);
        EXPECT_EQ(systray.isShown(), c.atStart);
        // The picture is kept for the icon that is not made yet.
        EXPECT_EQ(systray.currentIcon().cacheKey(), main.windowIcon().cacheKey());
        if (!c.atStart) {
            clock.advance(1000);
            EXPECT_FALSE(systray.isShown());
            bringUp();
            clock.advance(1000);
            EXPECT_EQ(appeared.count(), 1);
            EXPECT_TRUE(systray.isShown());
            EXPECT_TRUE(systray.docked());
        }
        clock.advance(Cls_Systray::kMenuCheckMs);
        EXPECT_EQ(systray.handsMenuToHost(), c.menuToHost);
        EXPECT_TRUE(systray.isShown());
        EXPECT_TRUE(dialogs.asked.empty());
        systray.DeleteIcon();
    }
}

// Told once that there is no notification area, the user still gets the icon from a panel
// started later, and the window is left where the user has it.
TEST(Cls_SystrayTest, AHostAfterTheMessageStillGetsTheIcon) {
    test::FakeDialogs dialogs;
    dialogs.buttons = {mb::kOk};
    test::FakeClock clock;
    FakeTrayHosts hosts;
    Cls_Systray systray(clock, &dialogs);
    systray.setHosts(&hosts);
    systray.setTrayWait(300);
    QSignalSpy appeared(&systray, &Cls_Systray::trayAppeared);
    QWidget main;
    EXPECT_FALSE(systray.CreateIcon(main, QStringLiteral("Quillstorm")));
    clock.advance(1000);
    ASSERT_EQ(dialogs.asked.size(), 1U);
    hosts.embedding = true;
    clock.advance(5000); // the icon is looked for less often once the user was told
    EXPECT_TRUE(systray.isShown());
    EXPECT_TRUE(systray.docked());
    EXPECT_EQ(appeared.count(), 0);
    EXPECT_EQ(dialogs.asked.size(), 1U);
    systray.DeleteIcon();
}

} // namespace
} // namespace qs::ui
