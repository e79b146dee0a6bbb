// Actions per application, samples of one gesture, and patrons exported and imported, as the
// main window does them.
#include "QsFixture.h"

#include "core/library/PatronFile.h"
#include "support/ScratchFolder.h"
#include "ui/library/PatronListView.h"
#include "ui/widgets/Controls.h"

namespace qs::test {
namespace {

std::vector<HookPoint> shifted(std::vector<HookPoint> stroke, std::int32_t dx) {
    for (HookPoint& p : stroke) {
        p.x += dx;
    }
    return stroke;
}

class Exchange : public QsFixture {
protected:
    void SetUp() override {
        Patron l = patronFrom("L", lStroke(), "T:bonjour");
        l.appActions.push_back({"xterm", "C:Copier"});
        writeFile(tableOf({l, patronFrom("Z", zigzagStroke(), "C:Tout")}));
    }
    QStringList shownNames() const {
        QStringList names;
        for (int i = 1; i <= LV()->itemCount(); ++i) {
            names << LV()->subItem(i, 0);
        }
        return names;
    }
};

// The application under the pointer where the stroke began picks the patron's action; elsewhere
// the patron's own one runs.
TEST_F(Exchange, TheApplicationUnderThePressPicksItsAction) {
    const std::vector<HookPoint> overXterm = lStroke();
    const ScreenPoint xtermAt{overXterm.front().x, overXterm.front().y};
    applicationAmong = [xtermAt](ScreenPoint p, const std::vector<std::string>& names) {
        EXPECT_EQ(names, std::vector<std::string>{"xterm"});
        return p == xtermAt ? std::string("xterm") : std::string();
    };
    start();
    hook.feedStroke(overXterm);
    EXPECT_EQ(w->statusText(), QStringLiteral("Patron L retrouvé!\nAction pour xterm: C:Copier"));
    clock.advance(1000);
    hook.feedStroke(shifted(overXterm, 300));
    EXPECT_EQ(w->statusText(), QStringLiteral("Patron L retrouvé!\nAction: T:bonjour"));
    EXPECT_EQ(actionsRun, (std::vector<std::string>{"C:Copier @L in xterm", "T:bonjour @L"}));
}

TEST_F(Exchange, AddSampleTakesTheSelectedPatronsNameAndActions) {
    start();
    ui::Label* add = label("lblCom_1");
    EXPECT_FALSE(add->isEnabled()) << "no drawing yet";
    LV()->clearSelection();
    hook.feedStroke(polyline({{100, 100}, {300, 100}, {100, 300}, {300, 300}, {100, 100}})); // like nothing
    EXPECT_EQ(LV()->selectedIndex(), 0);
    EXPECT_FALSE(add->isEnabled()) << "no patron selected";
    LV()->selectItem(2); // Z
    emit LV()->itemClicked(2);
    EXPECT_TRUE(add->isEnabled());
    LV()->setSubItem(2, 2, QStringLiteral("C:Coller")); // an edit the list holds
    w->lblCom_Click(1);
    EXPECT_EQ(shownNames(), (QStringList{"L", "Z (1/2)", "Z (2/2)"}));
    EXPECT_EQ(LV()->selectedIndex(), 3);
    EXPECT_EQ(w->statusText(), QStringLiteral("Exemple ajouté au patron Z (2 exemples)."));
    const PatronTable saved = fileTable();
    ASSERT_EQ(saved.PatronCount, 3);
    EXPECT_EQ(saved.patrons[2].name, "Z");
    EXPECT_EQ(saved.patrons[2].action, "C:Coller");
    EXPECT_EQ(saved.patrons[1].action, "C:Coller");
    EXPECT_EQ(dialogs.asked.size(), 0U);

    // Without a selection it says why and stores nothing.
    LV()->clearSelection();
    w->AddSample();
    EXPECT_EQ(fileTable().PatronCount, 3);
    EXPECT_TRUE(w->statusText().startsWith(QStringLiteral("Choisissez d'abord")));
    EXPECT_FALSE(add->isEnabled());

    // "Supprimer le patron" takes the sample selected, not the first of its name.
    LV()->selectItem(3);
    dialogs.buttons.push_back(mb::kOk);
    w->lblCom_Click(0);
    EXPECT_EQ(shownNames(), (QStringList{"L", "Z"}));
    EXPECT_EQ(LV()->slotOf(2), 1);
    EXPECT_EQ(fileTable().PatronCount, 2);
}

// The selected patron alone or all of them; the user's own file is not written by either, and an
// import shows in the list at once.
TEST_F(Exchange, ExportAndImportGoThroughTheFilesTheUserPicks) {
    start();
    const std::string before = readBytes(file);
    const std::filesystem::path out = dir / "partage" / "L.AI";
    std::filesystem::create_directories(out.parent_path());
    LV()->selectItem(1);
    dialogs.buttons.push_back(mb::kYes); // only the selected one
    dialogs.files.push_back(out.string());
    w->exportPatrons();
    ASSERT_EQ(dialogs.asked.size(), 2U);
    EXPECT_EQ(dialogs.asked[0].text, "Exporter seulement le patron L (1 exemple) ?\r\nNon : exporter tous les "
                                     "patrons (2 patrons).");
    EXPECT_EQ(dialogs.asked[1].kind, "file");
    EXPECT_EQ(w->statusText(), QString::fromStdString("1 patron exporté dans " + out.string() + "."));
    PatronTable exported;
    ASSERT_TRUE(LoadPatronFile(out, exported).problems.empty());
    ASSERT_EQ(exported.PatronCount, 1);
    EXPECT_EQ(exported.patrons[0].appActions, (std::vector<AppAction>{{"xterm", "C:Copier"}}));

    // Another table's patrons come in beside these.
    writeBytes(dir / "autre.AI", "[ROND]\r\nInd=3\r\nX=.0.10.20\r\nY=.0.10.0\r\nActionassoci\xE9=C:Fermer\r\n"
                                 "[BIZARRE]\r\ncouleur=bleu\r\n");
    dialogs.files.push_back((dir / "autre.AI").string());
    dialogs.buttons.push_back(mb::kOk); // told what was left out
    w->importPatrons();
    EXPECT_EQ(shownNames(), (QStringList{"L", "Z", "ROND"}));
    EXPECT_EQ(label("lblNmodel")->text(), QStringLiteral("3"));
    EXPECT_EQ(w->statusText(), QStringLiteral("1 patron importé ; 1 laissé de côté : 1 (entrée illisible)."));
    EXPECT_EQ(readBytes(file), before) << "the patron file waits for the usual save";
    EXPECT_TRUE(w->WritePatronFile());
    EXPECT_EQ(fileTable().PatronCount, 3);

    // What is not a patron file changes nothing and says so.
    writeBytes(dir / "notes.txt", "rien à voir\r\n");
    dialogs.buttons.push_back(mb::kOk);
    EXPECT_FALSE(w->importPatronsFrom((dir / "notes.txt").string()));
    EXPECT_EQ(dialogs.asked.back().title, "QS Erreur:");
    EXPECT_NE(dialogs.asked.back().text.find("n'est pas un fichier de patrons"), std::string::npos);
    EXPECT_EQ(LV()->itemCount(), 3);
    EXPECT_EQ(dialogs.unexpected, 0);
}

} // namespace
} // namespace qs::test
