#include "QsFixture.h"

#include "ui/library/PatronListView.h"
#include "ui/widgets/Controls.h"

#include <QAbstractItemView>
#include <QIcon>
#include <QCoreApplication>
#include <QFocusEvent>

#include <fstream>

namespace qs::test {
namespace {

class Commands : public QsFixture {
protected:
    std::vector<std::string> listNames() const {
        std::vector<std::string> names;
        for (int i = 1; i <= LV()->itemCount(); ++i) {
            names.push_back(LV()->itemText(i).toStdString());
        }
        return names;
    }
    std::vector<std::string> fileNames() {
        std::vector<std::string> names;
        const PatronTable t = fileTable();
        for (int s = 0; s < t.PatronCount; ++s) {
            names.push_back(ui::slotAt(t, s).name);
        }
        return names;
    }
};

TEST_F(Commands, SaveStoresTheLastStrokeUnderTheTypedName) {
    start();
    hook.feedStroke(lStroke());
    dialogs.inputs.push_back("mon geste");
    w->lblCom_Click(2);
    ASSERT_EQ(dialogs.asked.size(), 1U);
    EXPECT_EQ(dialogs.asked[0].kind, "input");
    EXPECT_EQ(dialogs.asked[0].title, "Patron n°1");
    EXPECT_EQ(dialogs.asked[0].text,
              "Entrez le nom du Patron à enregistrer,SVP!\r\nUn maximun de 20 carActionsères est autorisé.");
    EXPECT_EQ(listNames(), std::vector<std::string>{"MON_GESTE"});
    EXPECT_EQ(LV()->selectedIndex(), 1);
    EXPECT_EQ(LV()->subItem(1, 1), QString::number(lStroke().size()));
    EXPECT_EQ(label("lblNmodel")->text(), QStringLiteral("1"));
    EXPECT_EQ(w->statusText(), QStringLiteral("Patron sauvegardé..."));
    EXPECT_EQ(fileNames(), std::vector<std::string>{"MON_GESTE"});
    EXPECT_EQ(LV()->ImLst_Vig().size(), 1U) << "saved in the thumbnail display: a thumbnail is added";

    // And the saved patron is what the next stroke is recognised as.
    clock.advance(1000);
    hook.feedStroke(lStroke());
    EXPECT_TRUE(w->statusText().startsWith(QStringLiteral("Patron MON_GESTE retrouvé!")));
}

TEST_F(Commands, SaveStopsAtOneHundredPatrons) {
    for (int n : {99, 100}) {
        SCOPED_TRACE(n);
        writeFile(manyPatrons(n));
        start();
        hook.feedStroke(lStroke());
        dialogs.asked.clear();
        dialogs.inputs.push_back("x");
        w->SavePatron();
        ASSERT_EQ(dialogs.asked.size(), 1U);
        if (n == 99) {
            EXPECT_EQ(dialogs.asked[0].kind, "input");
            EXPECT_EQ(dialogs.asked[0].title, "Patron n°100");
            EXPECT_EQ(w->patronTable().PatronCount, 100);
        } else {
            EXPECT_EQ(dialogs.asked[0].kind, "message");
            EXPECT_EQ(dialogs.asked[0].text, "Atention, vous ne pouvez enregistrer plus de 100 Patrons!");
            EXPECT_EQ(dialogs.asked[0].title, "Quillstorm");
            EXPECT_EQ(dialogs.asked[0].style, mb::kOkError);
            EXPECT_EQ(w->patronTable().PatronCount, 100);
            dialogs.inputs.clear();
        }
    }
}

TEST_F(Commands, CancelledOrEmptyNameChangesNothing) {
    writeFile(manyPatrons(2));
    start();
    std::filesystem::remove(file);
    hook.feedStroke(lStroke());
    hook.clearTranscript();
    dialogs.inputs.push_back("");
    w->SavePatron();
    EXPECT_EQ(w->patronTable().PatronCount, 2);
    EXPECT_EQ(LV()->itemCount(), 2);
    EXPECT_FALSE(std::filesystem::exists(file)) << "no rewrite";
    EXPECT_EQ(hook.transcript(), "") << "the stroke is not even fetched";
}

// "-" marks an emptied slot and can never name a patron: the refusal is told, in red.
TEST_F(Commands, SaveRefusesTheReservedNameAndSaysWhy) {
    start();
    hook.feedStroke(lStroke());
    dialogs.inputs.push_back("-");
    w->SavePatron();
    EXPECT_EQ(w->patronTable().PatronCount, 0);
    EXPECT_EQ(LV()->itemCount(), 0);
    EXPECT_TRUE(w->statusText().contains(QStringLiteral("\"-\""))) << w->statusText().toStdString();
    EXPECT_EQ(label("lblinfo")->foreColor(), QColor(255, 0, 0));
}

// Said before any name is asked.
TEST_F(Commands, SaveWithoutAnyStrokeStoresNothing) {
    start();
    w->SavePatron();
    EXPECT_TRUE(dialogs.asked.empty()) << "a name was asked for no drawing";
    EXPECT_EQ(w->patronTable().PatronCount, 0);
    EXPECT_EQ(LV()->itemCount(), 0);
    EXPECT_TRUE(w->statusText().startsWith(QStringLiteral("Aucun dessin")));
}

TEST_F(Commands, DeleteAsksThenRemovesOrKeepsThePatron) {
    struct Case {
        int answer;
        std::vector<std::string> left;
        int selected;
    };
    const Case cases[] = {
        {mb::kOk, {"P1", "P3"}, 0},
        {mb::kCancel, {"P1", "P2", "P3"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        writeFile(manyPatrons(3));
        start();
        LV()->selectItem(2);
        dialogs.asked.clear();
        dialogs.buttons.push_back(c.answer);
        w->lblCom_Click(0);
        ASSERT_EQ(dialogs.asked.size(), 1U);
        EXPECT_EQ(dialogs.asked[0].text, "Voulez-vous supprimer le Patron: P2");
        EXPECT_EQ(dialogs.asked[0].title, "Supprimer");
        EXPECT_EQ(dialogs.asked[0].style, mb::kOkCancel);
        EXPECT_EQ(listNames(), c.left);
        EXPECT_EQ(LV()->selectedIndex(), c.selected);
        EXPECT_EQ(fileNames(), c.left);
        EXPECT_EQ(label("lblNmodel")->text(), QString::number(c.left.size()));
    }
}

// Where nothing is selected no item carries the focus box either: after a start and after a
// delete, also once the list takes the keyboard focus.
TEST_F(Commands, NoFocusBoxWithoutASelection) {
    for (const bool afterDelete : {false, true}) {
        SCOPED_TRACE(afterDelete ? "after a delete" : "after a start");
        writeFile(manyPatrons(3));
        start();
        if (afterDelete) {
            LV()->selectItem(2);
            dialogs.buttons.push_back(mb::kOk);
            w->lblCom_Click(0);
        }
        QAbstractItemView* view = LV()->activeView();
        QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(view, &focusIn);
        EXPECT_EQ(LV()->selectedIndex(), 0);
        EXPECT_FALSE(view->currentIndex().isValid()) << "focus box on row " << view->currentIndex().row();
        LV()->selectItem(1);
        EXPECT_EQ(view->currentIndex().row(), 0) << "a selected item keeps its focus box";
    }
}

TEST_F(Commands, DeleteWithNothingSelectedOnlyHints) {
    writeFile(manyPatrons(2));
    start();
    w->lblCom_Click(0);
    EXPECT_TRUE(dialogs.asked.empty());
    EXPECT_EQ(LV()->itemCount(), 2);
    EXPECT_FALSE(w->statusText().isEmpty());
}

TEST_F(Commands, SaveAfterADeleteReusesTheEmptiedSlotWithItsOwnThumbnail) {
    writeFile(manyPatrons(3));
    start();
    LV()->selectItem(1);
    dialogs.buttons.push_back(mb::kOk);
    w->lblCom_Click(0);
    hook.feedStroke(lStroke());
    dialogs.inputs.push_back("neuf");
    w->SavePatron();
    EXPECT_EQ(ui::slotAt(w->patronTable(), 0).name, "NEUF");
    EXPECT_EQ(w->patronTable().PatronCount, 3);
    EXPECT_EQ(LV()->itemText(1), QStringLiteral("NEUF"));
    const auto icon = LV()->activeView()->model()->index(0, 0).data(Qt::DecorationRole).value<QIcon>();
    const QImage shown = icon.pixmap(icon.availableSizes().value(0)).toImage();
    EXPECT_EQ(shown, LV()->ImLst_Vig().back().toImage());
}

TEST_F(Commands, RewriteCarriesTheListsActionsIntoTheFile) {
    writeFile(manyPatrons(2));
    start();
    LV()->setSubItem(2, 2, QStringLiteral("P:/usr/bin/true"));
    mouseButton(label("lblpatron"), QEvent::MouseButtonDblClick, {2, 2}, Qt::LeftButton);
    EXPECT_EQ(ui::slotAt(fileTable(), 1).action, "P:/usr/bin/true");
}

TEST_F(Commands, FailedRewriteIsToldAndKeepsThePatronsInMemory) {
    // The file's folder is a regular file: nothing can be written there.
    const std::filesystem::path blocker = dir / "blocker";
    std::ofstream(blocker) << "x";
    file = blocker / "quillstorm.AI";
    start();
    hook.feedStroke(lStroke());
    dialogs.inputs.push_back("garde");
    w->SavePatron();
    ASSERT_EQ(dialogs.asked.size(), 2U);
    EXPECT_EQ(dialogs.asked[1].title, "QS Erreur:");
    EXPECT_EQ(dialogs.asked[1].style, mb::kOkError);
    EXPECT_EQ(w->patronTable().PatronCount, 1);
    EXPECT_EQ(LV()->itemText(1), QStringLiteral("GARDE"));
}

TEST_F(Commands, CommandLabelsShowOneOutlineAndTheirHoverText) {
    start();
    mouseMove(label("lblCom_0"), {5, 5}, Qt::NoButton);
    mouseMove(label("lblCom_2"), {5, 5}, Qt::NoButton);
    EXPECT_FALSE(outline("Shape_0")->isVisibleTo(w.get()));
    EXPECT_TRUE(outline("Shape_2")->isVisibleTo(w.get()));
    EXPECT_EQ(w->statusText(), QStringLiteral("Enregistrer le dernier dessin réalisé."));
    mouseButton(label("lblCom_2"), QEvent::MouseButtonPress, {5, 5}, Qt::RightButton);
    EXPECT_TRUE(outline("Shape_2")->dotted());
    mouseButton(label("lblCom_2"), QEvent::MouseButtonRelease, {5, 5}, Qt::RightButton);
    EXPECT_FALSE(outline("Shape_2")->dotted());
    EXPECT_TRUE(dialogs.asked.empty()) << "a right click runs no command";
}

} // namespace
} // namespace qs::test
