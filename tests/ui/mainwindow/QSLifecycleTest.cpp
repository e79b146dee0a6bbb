#include "QsFixture.h"

#include "ui/library/PatronListView.h"
#include "ui/widgets/Controls.h"

#include <QCoreApplication>

#include <fstream>

namespace qs::test {
namespace {

using Lifecycle = QsFixture;

TEST_F(Lifecycle, FirstStartWithoutAFile) {
    make();
    w->Form_Load();
    QCoreApplication::processEvents();
    EXPECT_EQ(seamLog, "tray:create Quillstorm|startup:1000");
    EXPECT_EQ(hook.transcript(), "InitHook");
    EXPECT_EQ(hook.mainWindow(), static_cast<std::uint64_t>(w->winId()));
    EXPECT_FALSE(w->isVisible()) << "the window fades in and out, then lives in the tray";
    EXPECT_EQ(label("lblNmodel")->text(), QStringLiteral("0"));
    EXPECT_EQ(label("lblRes")->text(), QString());
    EXPECT_EQ(LV()->itemCount(), 0);
    EXPECT_TRUE(w->LargeIconView());
    EXPECT_EQ(w->width(), 333);
    EXPECT_TRUE(dialogs.asked.empty());
    EXPECT_EQ(w->displayFontFamily(), QStringLiteral("OCRA"));
}

// The program's order: the grab while the window is being built, once, on the window that
// stays the notices' address.
TEST_F(Lifecycle, CaptureFirstGrabsBeforeTheLoadAndOnlyOnce) {
    captureFirst = true;
    make();
    EXPECT_EQ(hook.transcript(), "InitHook");
    w->Form_Load();
    QCoreApplication::processEvents();
    EXPECT_EQ(hook.transcript(), "InitHook");
    EXPECT_EQ(hook.mainWindow(), static_cast<std::uint64_t>(w->winId()));
    EXPECT_EQ(seamLog, "tray:create Quillstorm|startup:1000");
}

// The program's start: the patrons are loaded right after the grab, so a stroke drawn then is
// acted on before the window is first shown; the rest of the start-up keeps its order and does
// not load the file a second time.
TEST_F(Lifecycle, PatronsLoadedEarlyServeAStrokeBeforeTheStartUpGoesOn) {
    writeFile(tableOf({patronFrom("L", lStroke(), "T:bonjour"), patronFrom("Z", zigzagStroke())}), 1200, 900);
    captureFirst = true;
    make();
    w->loadPatronsEarly();
    ASSERT_TRUE(hook.feedStroke(lStroke()));
    EXPECT_EQ(actionsRun, std::vector<std::string>{"T:bonjour @L"});
    EXPECT_EQ(seamLog, "") << "no tray icon, no fade yet";
    EXPECT_FALSE(w->isVisible());

    // A file changed now is not read again: the table is the one the stroke was searched in.
    writeFile(manyPatrons(5), 0, 0);
    w->Form_Load();
    QCoreApplication::processEvents();
    EXPECT_EQ(seamLog, "tray:create Quillstorm|startup:1000");
    EXPECT_EQ(w->pos(), QPoint(80, 60)) << "the position read with the patrons";
    EXPECT_EQ(label("lblNmodel")->text(), QStringLiteral("2"));
    EXPECT_EQ(LV()->itemCount(), 2);
    EXPECT_EQ(LV()->itemText(LV()->selectedIndex()), QStringLiteral("L")) << "the patron just recognised stays picked";
}

// A stroke whose action shows the window ("C:Quill-Storm", or "Voir" of the tray menu) served
// before Form_Load: the window waits for its font, colours and place, then the start-up fade
// shows it and leaves it shown instead of taking it to the tray.
TEST_F(Lifecycle, AShowAskedBeforeTheStartUpWaitsForItAndKeepsTheWindow) {
    make();
    w->loadPatronsEarly();
    w->showMainWindow();
    EXPECT_EQ(seamLog, "");
    EXPECT_FALSE(w->isVisible());
    w->Form_Load();
    QCoreApplication::processEvents();
    EXPECT_EQ(seamLog, "tray:create Quillstorm|startup:1000 kept shown");
    EXPECT_TRUE(w->isVisible());
    // Once started, a show is a fade-in of its own.
    w->showMainWindow();
    EXPECT_EQ(seamLog, "tray:create Quillstorm|startup:1000 kept shown|show:0");
}

TEST_F(Lifecycle, WithoutANotificationAreaTheStartUpKeepsTheWindowShown) {
    parts.trayAvailable = false;
    make();
    w->Form_Load();
    EXPECT_EQ(seamLog, "tray:create Quillstorm|startup:1000 kept shown");
    EXPECT_TRUE(w->isVisible());
}

TEST_F(Lifecycle, StartWithAFileTakesPositionAndPatrons) {
    writeFile(manyPatrons(2), 1200, 900);
    start(false);
    EXPECT_EQ(w->pos(), QPoint(80, 60));
    EXPECT_EQ(label("lblNmodel")->text(), QStringLiteral("2"));
    EXPECT_EQ(LV()->itemCount(), 2);
    EXPECT_EQ(LV()->ImLst_Vig().size(), 2U);
    EXPECT_EQ(LV()->view(), ui::ListViewMode::LargeIcons);
    EXPECT_EQ(LV()->selectedIndex(), 0) << "nothing is selected at start";
}

TEST_F(Lifecycle, MissingFontIsToldAtEachInstallation) {
    fontFolder = QString::fromStdString((dir / "nowhere").string());
    make();
    w->Form_Load();
    ASSERT_EQ(dialogs.asked.size(), 2U);
    for (const auto& q : dialogs.asked) {
        EXPECT_EQ(q.text, "Police non charger");
        EXPECT_EQ(q.title, "QS Erreur:");
        EXPECT_EQ(q.style, mb::kOkError);
    }
    EXPECT_EQ(w->displayFontFamily(), QString()) << "the Actions window then asks for the typeface by name";
}

TEST_F(Lifecycle, StartupProblemsAreShownOnceAfterStartUp) {
    // A patron announcing more points than it lists, and a capture that cannot start.
    std::ofstream(file) << "[A]\r\nInd=5\r\nX=.0.64\r\nY=.0.48\r\n";
    hook.failNextInit("le bouton droit est déjà pris");
    make();
    w->Form_Load();
    EXPECT_TRUE(dialogs.asked.empty()) << "not during the load itself";
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    ASSERT_EQ(dialogs.asked.size(), 1U);
    EXPECT_NE(dialogs.asked[0].text.find("le bouton droit est déjà pris"), std::string::npos);
    EXPECT_NE(dialogs.asked[0].text.find("Ind"), std::string::npos) << dialogs.asked[0].text;
    EXPECT_EQ(dialogs.asked[0].title, "QS Erreur:");
    EXPECT_EQ(LV()->itemCount(), 1) << "the start goes on with what could be read";
}

TEST_F(Lifecycle, UnloadRunsInOrderAndAlwaysWritesTheFile) {
    writeFile(manyPatrons(2), 1200, 900);
    start(false);
    std::filesystem::remove(file);
    w->move(150, 120);
    LV()->setSubItem(1, 2, QStringLiteral("C:Copier"));
    hook.clearTranscript();
    w->Form_UnloadForced();
    EXPECT_EQ(seamLog, "hide|tray:delete");
    EXPECT_EQ(hook.transcript(), "EndHook");
    EXPECT_TRUE(ended);
    const PatronTable t = fileTable();
    EXPECT_EQ(t.PatronCount, 2);
    EXPECT_EQ(ui::slotAt(t, 0).action, "C:Copier");
    PatronTable again;
    const PatronFileLoad pos = LoadPatronFile(file, again);
    EXPECT_EQ(pos.posX.value_or(""), "2250");
    EXPECT_EQ(pos.posY.value_or(""), "1800");
    w->Form_Unload();
    EXPECT_EQ(hook.transcript(), "EndHook") << "a second unload does nothing";
}

TEST_F(Lifecycle, UserQuitKeepsRunningWhenTheFileCannotBeWritten) {
    const std::filesystem::path blocker = dir / "blocker";
    std::ofstream(blocker) << "x";
    file = blocker / "quillstorm.AI";
    start(false);
    w->close();
    EXPECT_FALSE(ended);
    EXPECT_FALSE(w->isUnloaded());
    ASSERT_EQ(dialogs.asked.size(), 1U);
    EXPECT_EQ(dialogs.asked[0].title, "QS Erreur:");
    EXPECT_TRUE(w->isVisible()) << "shown again so the user can act";
    w->Form_UnloadForced();
    EXPECT_TRUE(ended) << "a signal or the end of the session still ends the program";
}

// A signal or the end of the session when the file cannot be written (a folder stands where it
// should be): no box, a copy kept in the state folder or, when that cannot be written either, in
// a new folder of the temporary folder; the failure is told with the place of the copy, and the
// program ends with 1.
TEST_F(Lifecycle, ForcedEndThatCannotWriteKeepsACopyWithoutABox) {
    const std::filesystem::path blocker = dir / "blocker";
    std::ofstream(blocker) << "x";
    const std::filesystem::path temporary = dir / "tmp";
    std::filesystem::create_directory(temporary);
    const bool hadTmp = qEnvironmentVariableIsSet("TMPDIR");
    const QByteArray oldTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QByteArray::fromStdString(temporary.string()));
    struct Case {
        std::filesystem::path rescue;
        std::filesystem::path keptIn;
    };
    for (const Case& c : {Case{dir / "state", dir / "state"}, Case{blocker / "state", temporary}}) {
        SCOPED_TRACE(c.rescue.string());
        rescueFolder = c.rescue;
        writeFile(manyPatrons(2));
        start(false);
        std::filesystem::remove(file);
        std::filesystem::create_directory(file);
        LV()->setSubItem(1, 2, QStringLiteral("C:Copier"));
        std::string told;
        QObject::connect(w.get(), &ui::QS::unattendedFailure, w.get(), [&](const std::string& m) { told = m; });
        dialogs.asked.clear();
        w->Form_UnloadForced();
        EXPECT_TRUE(dialogs.asked.empty()) << dialogs.asked.front().text;
        EXPECT_TRUE(ended);
        EXPECT_EQ(w->exitCode(), 1);
        EXPECT_EQ(told.rfind("Le fichier des patrons n'a pas pu être enregistré à la fermeture : " + file.string(), 0),
                  0U)
            << told;
        const std::string marker = "Une copie est gardée dans ";
        const std::size_t at = told.find(marker);
        ASSERT_NE(at, std::string::npos) << told;
        const std::filesystem::path copy = told.substr(at + marker.size(), told.size() - at - marker.size() - 1);
        EXPECT_EQ(copy.string().rfind(c.keptIn.string(), 0), 0U) << copy;
        PatronTable kept;
        LoadPatronFile(copy, kept);
        EXPECT_EQ(kept.PatronCount, 2);
        EXPECT_EQ(ui::slotAt(kept, 0).action, "C:Copier");
        EXPECT_TRUE(w->statusText().contains(QStringLiteral("Une copie est gardée"))) << "not in the status line";
        w.reset();
        ended = false;
        std::filesystem::remove(file);
    }
    if (hadTmp) {
        qputenv("TMPDIR", oldTmp);
    } else {
        qunsetenv("TMPDIR");
    }
}

} // namespace
} // namespace qs::test
