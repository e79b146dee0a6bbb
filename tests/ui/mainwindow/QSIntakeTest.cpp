#include "QsFixture.h"

#include "core/actions/ActionDispatcher.h"
#include "platform/fake/FakeDesktop.h"
#include "platform/fake/FakeKeySender.h"
#include "platform/fake/FakeShell.h"

#include "ui/library/PatronListView.h"
#include "ui/widgets/Controls.h"
#include "ui/widgets/PictureBox.h"

#include <QRegularExpression>
#include <QTest>
#include <QTimer>

namespace qs::test {
namespace {

class Intake : public QsFixture {
protected:
    void SetUp() override {
        writeFile(tableOf({patronFrom("L", lStroke(), "T:bonjour"), patronFrom("Z", zigzagStroke())}));
    }
    QString status() const { return w->statusText(); }
};

TEST_F(Intake, FirstStrokeAfterStartIsRecognisedAndItsActionRuns) {
    clock.set(0); // the tick right after the previous-notice time, which starts at 0
    start();
    ASSERT_TRUE(hook.feedStroke(lStroke()));
    EXPECT_EQ(status(), QStringLiteral("Patron L retrouvé!\nAction: T:bonjour"));
    EXPECT_EQ(label("lblinfo")->foreColor(), QColor(0, 255, 0));
    EXPECT_EQ(actionsRun, std::vector<std::string>{"T:bonjour @L"});
    EXPECT_EQ(label("lblRes")->text(), QString::number(lStroke().size()) + QStringLiteral(" Points."));
    EXPECT_EQ(LV()->itemText(LV()->selectedIndex()), QStringLiteral("L"));
    EXPECT_EQ(w->PickedItemIndex(), 1);
    EXPECT_FALSE(control<QTimer>("TimerInfo")->isActive());
    EXPECT_EQ(w->drawing().x[1], 0.0F) << "the Drawing is cleared after a search";
}

// An action that fails (here told as the dispatcher tells it, while it runs) keeps the
// recognition line in green and comes after it in red, in place of the action line.
TEST_F(Intake, FailedActionIsToldInRedAfterTheRecognitionLine) {
    start();
    QObject::connect(w.get(), &ui::QS::actionRecognised, w.get(),
                     [this] { w->report("Impossible d'ouvrir /nulle/part.txt", ui::StatusKind::Failure); });
    ASSERT_TRUE(hook.feedStroke(lStroke()));
    EXPECT_EQ(status(), QStringLiteral("Patron L retrouvé!\nImpossible d'ouvrir /nulle/part.txt"));
    // The label as drawn: green pixels in its first line, red ones in its second, no other colour.
    ui::Label* info = label("lblinfo");
    const QImage shown = info->grab().toImage();
    const int half = shown.height() / 2;
    int greenTop = 0;
    int redBottom = 0;
    int redTop = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QColor c = shown.pixelColor(x, y);
            const bool green = c.green() > 128 && c.red() < 64;
            const bool red = c.red() > 128 && c.green() < 64;
            greenTop += green && y < half ? 1 : 0;
            redBottom += red && y >= half ? 1 : 0;
            redTop += red && y < half ? 1 : 0;
        }
    }
    EXPECT_GT(greenTop, 20);
    EXPECT_GT(redBottom, 20);
    EXPECT_EQ(redTop, 0);
    // A failure with no recognised patron in the status line stands alone.
    w->report("", ui::StatusKind::Help);
    w->report("Bureau non pris en charge");
    EXPECT_EQ(status(), QStringLiteral("Bureau non pris en charge"));
    EXPECT_EQ(info->foreColor(), QColor(255, 0, 0));
}

TEST_F(Intake, RecognisedPatronWithoutActionRunsNothing) {
    start();
    hook.feedStroke(zigzagStroke());
    EXPECT_EQ(status(), QStringLiteral("Patron Z retrouvé!\nAction: Pas encore d'actions associées!"));
    EXPECT_TRUE(actionsRun.empty());
}

// The program's dispatcher on recording stand-ins: an unknown command is told as a failure
// after the recognition line, and a whole letter of text is not copied into the status line.
TEST_F(Intake, TheStatusLineShowsWhatTheDispatcherDid) {
    struct Case {
        std::string action;
        QString status;
    };
    const std::string letter = "T:" + std::string(1 << 20, 'a');
    const Case cases[] = {
        {"C:rm -rf ~", QStringLiteral("Patron L retrouvé!\nCommande inconnue : « rm -rf ~ » ; rien n'est exécuté.")},
        {"C:Copier", QStringLiteral("Patron L retrouvé!\nAction: C:Copier")},
        {letter, QStringLiteral("Patron L retrouvé!\nAction: T:") + QString(118, QLatin1Char('a')) + QChar(0x2026)},
    };
    for (const Case& c : cases) {
        writeFile(tableOf({patronFrom("L", lStroke(), c.action)}));
        start();
        fake::Transcript t;
        fake::FakeDesktop desktop{t};
        fake::FakeKeySender keys{t};
        fake::FakeShell shell{t};
        ActionDispatcher dispatcher(desktop, keys, shell, {{}, [this](const std::string& m) { w->report(m); }, {}, {}});
        QObject::connect(
            w.get(), &ui::QS::actionRecognised, w.get(),
            [&dispatcher](const std::string& action, const Patron* p) { dispatcher.RunAction(action, p); });
        hook.feedStroke(lStroke());
        EXPECT_EQ(status(), c.status) << c.action.substr(0, 20);
    }
}

// Every stroke is announced before it is looked up, so that a text still being typed stops
// before the next action runs.
TEST_F(Intake, EachStrokeIsAnnouncedBeforeItsSearch) {
    start();
    std::vector<std::string> order;
    QObject::connect(w.get(), &ui::QS::strokeNoticed, w.get(), [&order] { order.push_back("noticed"); });
    QObject::connect(w.get(), &ui::QS::actionRecognised, w.get(),
                     [&order](const std::string& action, const Patron*) { order.push_back(action); });
    hook.feedStroke(lStroke());
    EXPECT_EQ(order, (std::vector<std::string>{"noticed", "T:bonjour"}));
}

TEST_F(Intake, UnknownStrokeIsRedThenReadyAgainInTheAccentColour) {
    start();
    hook.feedStroke(polyline({{100, 100}, {300, 100}, {100, 300}, {300, 300}, {100, 100}}));
    // The second line names the nearest patron and how far it was from the threshold.
    const QStringList lines = status().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2) << status().toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("Patron inconnu"));
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^le plus proche : [LZ], écart \\d+ pour 25$")).match(lines[1]).hasMatch())
        << lines[1].toStdString();
    EXPECT_EQ(label("lblinfo")->foreColor(), QColor(255, 0, 0));
    EXPECT_TRUE(control<QTimer>("TimerInfo")->isActive());
    EXPECT_TRUE(QTest::qWaitFor([&] { return status() == QStringLiteral("Prêt..."); }, 5000));
    EXPECT_EQ(label("lblinfo")->foreColor(), QColor(0, 255, 0));
    EXPECT_FALSE(control<QTimer>("TimerInfo")->isActive());
}

TEST_F(Intake, EachResultIsAnnouncedBeforeItsActionRuns) {
    start();
    QStringList announced;
    QObject::connect(w.get(), &ui::QS::resultShown, w.get(), [&](const QString& text, bool recognised) {
        announced << QStringLiteral("%1 %2 after %3 actions").arg(text).arg(recognised).arg(actionsRun.size());
    });
    const struct {
        std::vector<HookPoint> stroke;
        const char* expected;
    } cases[] = {
        {lStroke(), "Patron L retrouvé! 1 after 0 actions"},
        {polyline({{100, 100}, {300, 100}, {100, 300}, {300, 300}, {100, 100}}), "Patron inconnu\nle plus proche : "},
    };
    for (const auto& c : cases) {
        clock.advance(1000);
        hook.feedStroke(c.stroke);
        ASSERT_FALSE(announced.isEmpty()) << c.expected;
        EXPECT_TRUE(announced.takeFirst().startsWith(QString::fromUtf8(c.expected))) << c.expected;
    }
    EXPECT_EQ(actionsRun.size(), 1U);
}

// Without any patron there is nothing near to tell.
TEST_F(Intake, UnknownStrokeWithoutPatronsSaysOnlyThat) {
    writeFile(tableOf({}));
    start();
    hook.feedStroke(lStroke());
    EXPECT_EQ(status(), QStringLiteral("Patron inconnu"));
}

// The gate is measured from the previous notice, recognised or not, and survives the wrap of
// the 32-bit tick.
TEST_F(Intake, NoticesCloserThan700msAreShownButNotSearched) {
    struct Case {
        std::uint32_t first;
        std::uint32_t gap;
        bool searched;
    };
    const Case cases[] = {
        {100000, 500, false},      {100000, 700, false},      {100000, 701, true},
        {0xFFFFFF00U, 512, false}, {0xFFFFFF00U, 1000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " + " << c.gap);
        clock.set(c.first);
        start();
        hook.feedStroke(lStroke());
        w->report("", ui::StatusKind::Help);
        clock.advance(c.gap);
        hook.feedStroke(lStroke());
        EXPECT_EQ(status().startsWith(QStringLiteral("Patron L")), c.searched);
        // Without a search the Drawing keeps the raw screen points.
        EXPECT_EQ(w->drawing().x[0], c.searched ? 0.0F : 100.0F);
        EXPECT_EQ(label("lblRes")->text(), QString::number(lStroke().size()) + QStringLiteral(" Points."));
    }
}

// Raw dots land in PicIco at their screen position: white first point, white 3-pixel last
// point, accent colour in between. A one-point stroke is a single white 1-pixel dot.
TEST_F(Intake, RawStrokeIsPlottedIntoTheThumbnail) {
    struct Probe {
        int x;
        int y;
        QRgb colour;
    };
    struct Case {
        std::vector<HookPoint> stroke;
        std::vector<Probe> probes;
    };
    const QRgb white = 0xFFFFFF;
    const QRgb green = 0x00FF00;
    const QRgb black = 0x000000;
    const Case cases[] = {
        {{{10, 10}, {20, 20}, {30, 30}},
         {{10, 10, white}, {11, 11, black}, {20, 20, green}, {30, 30, white}, {31, 31, white}, {29, 29, white}}},
        {{{40, 40}}, {{40, 40, white}, {41, 40, black}, {39, 40, black}}},
    };
    start();
    hook.feedStroke(lStroke());
    for (const Case& c : cases) {
        box("PicIco")->clear();
        clock.advance(100); // inside the gate: nothing normalises the raw dots away
        hook.feedStroke(c.stroke);
        for (const Probe& p : c.probes) {
            EXPECT_EQ(pixel(*box("PicIco"), p.x, p.y), p.colour) << p.x << "," << p.y;
        }
    }
}

TEST_F(Intake, ShiftSuspendsCtrlReleaseResumesWithTheIcons) {
    start();
    hook.keyDown(hookkey::kShift);
    EXPECT_EQ(hook.transcript(), "DLL_STOP 1");
    EXPECT_EQ(w->stateIcon(), ui::StateIcon::Off);
    hook.keyUp(hookkey::kShift);
    EXPECT_EQ(hook.transcript(), "DLL_STOP 1") << "releasing Shift resumes nothing";
    hook.keyUp(hookkey::kCtrl);
    EXPECT_EQ(hook.transcript(), "DLL_STOP 1|DLL_STOP 0");
    EXPECT_EQ(w->stateIcon(), ui::StateIcon::On);
    EXPECT_EQ(seamLog, "tray:Off|tray:On|pause:cleared");
    EXPECT_NE(w->ImageList132(ui::StateIcon::On).toImage(), w->ImageList132(ui::StateIcon::Off).toImage());
}

TEST_F(Intake, CtrlWhileTheActionsWindowIsVisibleKeepsCapture) {
    start();
    parts.actionsVisible = true;
    hook.keyDown(hookkey::kCtrl);
    EXPECT_EQ(hook.transcript(), "");
    EXPECT_EQ(w->stateIcon(), ui::StateIcon::On);
    hook.keyUp(hookkey::kCtrl);
    EXPECT_EQ(hook.transcript(), "DLL_STOP 0");
}

TEST_F(Intake, PauseIgnoresEveryNotice) {
    start();
    parts.paused = true;
    hook.feedStroke(lStroke());
    hook.keyDown(hookkey::kShift);
    hook.keyUp(hookkey::kCtrl);
    EXPECT_EQ(hook.transcript(), "") << "not even the points are fetched";
    EXPECT_EQ(w->stateIcon(), ui::StateIcon::On);
}

TEST_F(Intake, LostCaptureIsToldToTheUser) {
    start();
    hook.fail("connexion X perdue");
    QCoreApplication::processEvents();
    EXPECT_TRUE(status().contains(QStringLiteral("connexion X perdue")));
    ASSERT_EQ(dialogs.asked.size(), 1U);
    EXPECT_EQ(dialogs.asked[0].title, "QS Erreur:");
    EXPECT_EQ(dialogs.asked[0].style, mb::kOkError);
}

TEST_F(Intake, ARepeatedRefusalIsToldOnceUntilAStrokeComesThrough) {
    start();
    HookSink& sink = *w;
    const struct {
        const char* message; // empty: a stroke notice
        std::size_t boxes;
    } steps[] = {{"bouton 2 tenu par un autre programme", 1},
                 {"bouton 2 tenu par un autre programme", 1},
                 {"connexion X perdue", 2},
                 {"", 2},
                 {"connexion X perdue", 3}};
    for (const auto& step : steps) {
        if (*step.message == '\0') {
            sink.hookKeyDown(hookkey::kStroke);
        } else {
            sink.hookKeyUp(hookkey::kCtrl); // the resume that the library refuses
            sink.hookFailed(step.message);
            EXPECT_EQ(w->stateIcon(), ui::StateIcon::Off) << step.message;
            EXPECT_TRUE(status().contains(QString::fromUtf8(step.message))) << step.message;
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(dialogs.asked.size(), step.boxes) << step.message;
    }
}

// After a refusal the capture runs again once it takes new options (a free button): the icon
// says so, unless the user's pause or the Actions window holds the capture off; without a
// refusal before, new options leave the icon as it is.
TEST_F(Intake, TheIconFollowsTheCaptureTakenBackAfterARefusal) {
    const struct {
        bool refused;
        bool paused;
        bool actionsOpen;
        ui::StateIcon icon;
    } rows[] = {{true, false, false, ui::StateIcon::On},
                {true, true, false, ui::StateIcon::Off},
                {true, false, true, ui::StateIcon::Off},
                {false, false, false, ui::StateIcon::Off}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.refused << row.paused << row.actionsOpen);
        start();
        HookSink& sink = *w;
        if (row.refused) {
            sink.hookFailed("bouton 2 tenu par un autre programme");
        } else {
            w->setStateIcon(ui::StateIcon::Off);
        }
        parts.paused = row.paused;
        parts.actionsVisible = row.actionsOpen;
        w->captureTakenBack();
        EXPECT_EQ(w->stateIcon(), row.icon);
        parts.paused = false;
        parts.actionsVisible = false;
        QCoreApplication::processEvents(); // the refusal's box
        dialogs.asked.clear();
        dialogs.unexpected = 0;
        w.reset();
    }
}

} // namespace
} // namespace qs::test
