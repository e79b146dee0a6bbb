#include "FakeActionsHost.h"

#include "TableFixture.h"
#include "ui/editor/Actions.h"
#include "platform/fake/ScriptedHookLibrary.h"
#include "support/FakeDialogs.h"
#include "support/PixelCount.h"
#include "ui/shell/WindowAnimation.h"
#include "ui/widgets/Controls.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>

#include <gtest/gtest.h>

namespace qs::ui {
namespace {

using test::FakeActionsHost;

const QColor kChosen = packedColour(255); // the fixture's theme colour: red
const QColor kOther = packedColour(Actions::kOtherColour);

class ActionsTest : public ::testing::Test {
protected:
    ActionsTest() {
        host.addPatron(QStringLiteral("-"), QString()); // an emptied slot ahead of the others
        host.addPatron(QStringLiteral("CARRE"), QString());
        host.addPatron(QStringLiteral("ROND"), QStringLiteral("T:bonjour"));
        host.addPatron(QStringLiteral("ZIG"), QStringLiteral("C:Agrandir"));
        hook.DLL_STOP(1);
        hook.clearTranscript();
    }

    void openOn(int entry) {
        host.list.selected = entry;
        window.open();
        finishFade(window);
    }

    template <typename T = QWidget> T* control(const QString& name) {
        auto* w = window.findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    Label* label(const QString& name) { return control<Label>(name); }

    void press(const QString& name, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mousePress(control(name), button);
    }
    void click(const QString& name, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(control(name), button);
    }
    void key(QWidget* target, int k, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
        QKeyEvent event(QEvent::KeyPress, k, mods, text);
        QApplication::sendEvent(target, &event);
    }
    void type(QWidget* target, const QString& text) {
        for (QChar c : text) {
            key(target, 0, Qt::NoModifier, QString(c));
        }
    }
    void moveOver(QWidget* target) {
        QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), target->mapToGlobal(QPointF(3, 3)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
    }
    QString actionOf(int entry) { return host.list.rows[static_cast<std::size_t>(entry - 1)].action; }
    std::string tableActionOf(const char* name) { return test::storedAction(host.table, name).value_or("<absent>"); }

    FakeActionsHost host;
    ScriptedHookLibrary hook;
    test::FakeDialogs dialogs;
    Actions window{host, hook, dialogs};
};

TEST_F(ActionsTest, LoadingShowsTheCurrentActionByItsKind) {
    struct Case {
        QString action;
        int chosenKind;    // 0: none
        QString editor;    // "", "Texte", "Prog"
        int chosenCommand; // -1: none
    };
    const Case cases[] = {
        {QString(), 0, QString(), -1},
        {QStringLiteral("T:ligne1\r\nligne2"), 2, QStringLiteral("Texte"), -1},
        {QStringLiteral("C:Agrandir"), 1, QString(), 4},
        {QStringLiteral("C:Inconnu"), 1, QString(), -1},
        {QStringLiteral("P:/usr/bin/xterm"), 3, QStringLiteral("Prog"), -1},
        {QStringLiteral("X:autre chose"), 0, QString(), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action.toStdString());
        host.list.rows[1].action = c.action;
        openOn(2);
        EXPECT_EQ(label(QStringLiteral("lblCom_0"))->text(), Actions::kHeading + QStringLiteral("CARRE"));
        for (int i = 1; i < 4; ++i) {
            EXPECT_EQ(label(QStringLiteral("lblCom_%1").arg(i))->foreColor(), i == c.chosenKind ? kChosen : kOther)
                << i;
        }
        EXPECT_EQ(control(QStringLiteral("Texte"))->isVisible(), c.editor == QStringLiteral("Texte"));
        EXPECT_EQ(control(QStringLiteral("Prog"))->isVisible(), c.editor == QStringLiteral("Prog"));
        for (int i = 0; i < Actions::kCommandCount; ++i) {
            Label* command = label(QStringLiteral("lblComC_%1").arg(i));
            EXPECT_FALSE(command->isVisible());
            EXPECT_EQ(command->foreColor(), i == c.chosenCommand ? kChosen : kOther) << i;
        }
        if (c.editor == QStringLiteral("Texte")) {
            EXPECT_EQ(window.texteText(), c.action.mid(2));
        }
        if (c.editor == QStringLiteral("Prog")) {
            EXPECT_EQ(control<QLineEdit>(QStringLiteral("TextProg"))->text(), c.action.mid(2));
        }
        window.Unload();
    }
}

TEST_F(ActionsTest, OpensOverTheMainWindowWithItsControlsInPlace) {
    openOn(2);
    EXPECT_EQ(window.pos(), QPoint(120, 80));
    // The design's 277 pixels, and the row of the actions per application under them.
    EXPECT_EQ(window.size(), QSize(333, 317));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    const struct {
        const char* name;
        QRect rect;
    } places[] = {
        {"Pictitre", {1, 1, 331, 15}},      {"lblpatron", {128, 0, 73, 17}},  {"Bouton_4", {312, 1, 11, 13}},
        {"lblCom_0", {32, 24, 273, 33}},    {"lblCom_3", {96, 104, 137, 25}}, {"lblComC_0", {56, 152, 49, 17}},
        {"lblComC_16", {208, 240, 89, 17}}, {"Texte", {24, 152, 273, 113}},   {"Prog", {16, 144, 281, 121}},
        {"TextProg", {8, 32, 225, 17}},     {"Raz", {304, 184, 25, 33}},      {"Contour", {0, 0, 333, 317}},
        {"lblApp", {16, 280, 150, 17}},     {"TextApp", {168, 280, 157, 17}}, {"lblChoisir", {16, 298, 150, 17}},
    };
    for (const auto& p : places) {
        EXPECT_EQ(control(QString::fromLatin1(p.name))->geometry(), p.rect) << p.name;
    }
    EXPECT_EQ(label(QStringLiteral("lblComC_11"))->font().family(), QStringLiteral("OCRA"));
    EXPECT_NE(label(QStringLiteral("lblComC_12"))->font().family(), QStringLiteral("OCRA"));
    EXPECT_EQ(label(QStringLiteral("lblComC_4"))->cursor().shape(), Qt::BitmapCursor);
}

// Every caption and prompt fits its control's width at its size, in the face the window really
// gets (Debian's OCR-A is wider than the face the layout was drawn for).
TEST_F(ActionsTest, EveryTextFitsItsControlsWidth) {
    openOn(2);
    std::vector<std::pair<QString, QString>> cases = {
        {QStringLiteral("lblpatron"), QStringLiteral("ACTIONS:")},
        {QStringLiteral("lblCom_1"), QStringLiteral("Commandes")},
        {QStringLiteral("lblCom_2"), QStringLiteral("Texte")},
        {QStringLiteral("lblCom_3"), QStringLiteral("Programmes/logiciels")},
        {QStringLiteral("lblinfo"), QStringLiteral("Chemin du programmes:")}};
    for (int i = 0; i < Actions::kCommandCount; ++i) {
        cases.emplace_back(QStringLiteral("lblComC_%1").arg(i), Actions::kCommandCaptions[static_cast<std::size_t>(i)]);
    }
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name.toStdString());
        QWidget* w = control(name);
        EXPECT_LE(QFontMetricsF(w->font()).horizontalAdvance(text), w->contentsRect().width());
    }
    // The text boxes: their prompts line by line, inside the frame and the inner margins.
    auto* prog = control<QLineEdit>(QStringLiteral("TextProg"));
    EXPECT_LE(QFontMetricsF(prog->font()).horizontalAdvance(Actions::kProgPrompt), prog->width() - 6);
    auto* texte = control<QPlainTextEdit>(QStringLiteral("Texte"));
    const int inner = texte->viewport()->width() - 2 * static_cast<int>(texte->document()->documentMargin());
    for (const QString& line : Actions::kTextePrompt.split(QStringLiteral("\r\n"))) {
        EXPECT_LE(QFontMetricsF(texte->font()).horizontalAdvance(line), inner) << line.toStdString();
    }
}

// The heading ends with the patron's name, up to 20 characters: it is wrapped and shrunk inside
// its box, never cut.
TEST_F(ActionsTest, HeadingShowsTheWholeNameOfAnyLength) {
    for (const QString& name : {QStringLiteral("A"), QStringLiteral("CARRE_ROUGE"),
                                QStringLiteral("ABCDEFGHIJKLMNOPQRST"), QStringLiteral("UN_DEUX_TROIS_QUATR")}) {
        SCOPED_TRACE(name.toStdString());
        host.addPatron(name, QString());
        window.Unload();
        openOn(host.list.itemCount());
        Label* heading = label(QStringLiteral("lblCom_0"));
        ASSERT_TRUE(heading->text().endsWith(name));
        const Label::Fit fit = heading->fit();
        EXPECT_TRUE(fit.whole);
        EXPECT_GE(QFontInfo(fit.font).pixelSize(), 7);
        // Measured apart from the label: the wrapped text at that font within the box.
        const QRect needed = QFontMetrics(fit.font).boundingRect(heading->contentsRect(),
                                                                 Qt::AlignCenter | Qt::TextWordWrap, heading->text());
        EXPECT_LE(needed.height(), heading->height());
        EXPECT_LE(needed.width(), heading->width());
    }
}

TEST_F(ActionsTest, EnterInTexteAssignsTheTextWithItsLineBreaks) {
    openOn(2);
    press(QStringLiteral("lblCom_2"));
    auto* texte = control<QPlainTextEdit>(QStringLiteral("Texte"));
    texte->selectAll();
    type(texte, QStringLiteral("ligne1"));
    key(texte, Qt::Key_Return, Qt::ShiftModifier);
    type(texte, QStringLiteral("ligne2"));
    key(texte, Qt::Key_Return);

    EXPECT_EQ(actionOf(2), QStringLiteral("T:ligne1\r\nligne2"));
    EXPECT_EQ(tableActionOf("CARRE"), "T:ligne1\r\nligne2");
    EXPECT_EQ(host.list.log, (QStringList{QStringLiteral("column CARRE = T:ligne1\r\nligne2 (table: )"),
                                          QStringLiteral("icon On"), QStringLiteral("repaint")}));
    EXPECT_EQ(hook.transcript(), "DLL_STOP 0");
    EXPECT_FALSE(window.isLoaded());
    EXPECT_FALSE(window.isVisible());
}

TEST_F(ActionsTest, TheUnreplacedPromptIsAssignedAsItStands) {
    openOn(2);
    press(QStringLiteral("lblCom_2"));
    key(control(QStringLiteral("Texte")), Qt::Key_Enter);
    EXPECT_EQ(actionOf(2), QStringLiteral("T:") + Actions::kTextePrompt);
}

TEST_F(ActionsTest, EnterInTheProgramPathAssignsIt) {
    openOn(2);
    press(QStringLiteral("lblCom_3"));
    auto* path = control<QLineEdit>(QStringLiteral("TextProg"));
    EXPECT_EQ(path->selectedText(), Actions::kProgPrompt);
    type(path, QStringLiteral("/usr/bin/xterm"));
    key(path, Qt::Key_Return);
    EXPECT_EQ(actionOf(2), QStringLiteral("P:/usr/bin/xterm"));
    EXPECT_EQ(tableActionOf("CARRE"), "P:/usr/bin/xterm");
    EXPECT_EQ(host.list.log.last(), QStringLiteral("repaint"));
}

TEST_F(ActionsTest, AnyButtonOnACommandAssignsItTableFirst) {
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        host.list.log.clear();
        openOn(3);
        press(QStringLiteral("lblCom_1"));
        EXPECT_TRUE(control(QStringLiteral("lblComC_7"))->isVisible());
        click(QStringLiteral("lblComC_7"), button);
        EXPECT_EQ(actionOf(3), QStringLiteral("C:Fermer"));
        // The table already holds the command when the list column is written; no repaint follows.
        EXPECT_EQ(host.list.log,
                  (QStringList{QStringLiteral("column ROND = C:Fermer (table: C:Fermer)"), QStringLiteral("icon On")}));
        host.list.rows[2].action = QStringLiteral("T:bonjour");
        test::setStoredAction(host.table, "ROND", "T:bonjour");
    }
}

TEST_F(ActionsTest, ChoosingAKindWithAnotherButtonOnlyColoursIt) {
    openOn(2);
    press(QStringLiteral("lblCom_2"), Qt::RightButton);
    EXPECT_FALSE(control(QStringLiteral("Texte"))->isVisible());
    EXPECT_EQ(label(QStringLiteral("lblCom_2"))->foreColor(), kChosen);
    press(QStringLiteral("lblCom_0"));
    EXPECT_EQ(label(QStringLiteral("lblCom_0"))->foreColor(), kChosen);
    EXPECT_EQ(label(QStringLiteral("lblCom_2"))->foreColor(), kOther);
}

TEST_F(ActionsTest, ThePromptsVanishWhenThePointerMovesOverThem) {
    openOn(2);
    press(QStringLiteral("lblCom_2"));
    auto* texte = control<QPlainTextEdit>(QStringLiteral("Texte"));
    moveOver(texte->viewport());
    EXPECT_EQ(texte->toPlainText(), QString());

    press(QStringLiteral("lblCom_3"));
    auto* path = control<QLineEdit>(QStringLiteral("TextProg"));
    path->setSelection(0, 6); // part of the prompt stays
    moveOver(path);
    EXPECT_EQ(path->text(), Actions::kProgPrompt);
    path->selectAll();
    moveOver(path);
    EXPECT_EQ(path->text(), QString());
}

// The reset reaches the table as well as the list: a refill of the list from the table (another
// view mode) must not bring the old action back.
TEST_F(ActionsTest, ResetAsksAndClearsTheListAndTheTable) {
    for (int answer : {mb::kNo, mb::kYes}) {
        SCOPED_TRACE(answer);
        openOn(3);
        dialogs.buttons = {answer};
        click(QStringLiteral("Raz"));
        ASSERT_EQ(dialogs.asked.size(), 1U);
        EXPECT_EQ(dialogs.asked[0].text, "Etes-vous sûr de vouloir supprimer l'Action du patron: ROND");
        EXPECT_EQ(dialogs.asked[0].title, "Quillstorm");
        EXPECT_EQ(dialogs.asked[0].style, mb::kYesNoInformation);
        EXPECT_EQ(actionOf(3), answer == mb::kYes ? QString() : QStringLiteral("T:bonjour"));
        EXPECT_EQ(tableActionOf("ROND"), answer == mb::kYes ? "" : "T:bonjour");
        EXPECT_TRUE(window.isLoaded());
        dialogs.asked.clear();
        window.Unload();
    }
    openOn(3);
    click(QStringLiteral("Raz")); // nothing left to reset: no question
    EXPECT_TRUE(dialogs.asked.empty());
}

TEST_F(ActionsTest, EscInTexteHidesButEscOnTheWindowUnloads) {
    openOn(3);
    auto* texte = control<QPlainTextEdit>(QStringLiteral("Texte"));
    type(texte, QStringLiteral("!"));
    key(texte, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(window.isLoaded());
    EXPECT_EQ(hook.transcript(), "");

    // Shown again as it was left for the same patron: no new load, the edit is still there.
    window.open();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(isFading(window));
    EXPECT_EQ(label(QStringLiteral("lblCom_0"))->text(), Actions::kHeading + QStringLiteral("ROND"));
    EXPECT_TRUE(window.texteText().contains(QStringLiteral("!")));

    // Opened again for another patron: its heading and its action.
    key(control<QPlainTextEdit>(QStringLiteral("Texte")), Qt::Key_Escape);
    host.list.selected = 4;
    window.open();
    EXPECT_EQ(label(QStringLiteral("lblCom_0"))->text(), Actions::kHeading + QStringLiteral("ZIG"));
    EXPECT_FALSE(control(QStringLiteral("Texte"))->isVisibleTo(&window));
    EXPECT_EQ(label(QStringLiteral("lblComC_4"))->foreColor(), kChosen);
    EXPECT_EQ(label(QStringLiteral("lblCom_1"))->foreColor(), kChosen);
    EXPECT_EQ(label(QStringLiteral("lblCom_2"))->foreColor(), kOther);

    key(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isLoaded());
    EXPECT_EQ(hook.transcript(), "DLL_STOP 0");
    EXPECT_FALSE(hook.suspended());
    EXPECT_EQ(host.list.log, QStringList{QStringLiteral("icon On")});
}

TEST_F(ActionsTest, TheCloseButtonHighlightsAndUnloads) {
    openOn(2);
    moveOver(control(QStringLiteral("Bouton_4")));
    auto* shape = control<Outline>(QStringLiteral("Shape3_4"));
    EXPECT_TRUE(shape->fillOpaque());
    EXPECT_EQ(shape->fillColor(), kChosen);
    EXPECT_EQ(host.status, QStringLiteral("Fermer Actions."));
    moveOver(&window);
    EXPECT_FALSE(shape->fillOpaque());
    click(QStringLiteral("Bouton_4"));
    EXPECT_FALSE(window.isLoaded());
    EXPECT_EQ(hook.transcript(), "DLL_STOP 0");
}

// Another item selected in the main list while the window is open changes nothing: the item of
// the heading receives the command, the text, the path or the reset, also among samples of one
// name (here the second ROND, slot 4, edited while the first is selected).
TEST_F(ActionsTest, EveryEditGoesToTheItemOfTheHeading) {
    host.addPatron(QStringLiteral("ROND"), QStringLiteral("T:bonjour")); // row 5, slot 4
    enum class Edit { Command, Text, Path, Reset };
    for (const int edited : {3, 5}) {
        for (const Edit edit : {Edit::Command, Edit::Text, Edit::Path, Edit::Reset}) {
            SCOPED_TRACE(testing::Message() << "row " << edited << " edit " << static_cast<int>(edit));
            for (const int row : {3, 5}) {
                host.list.rows[static_cast<std::size_t>(row - 1)].action = QStringLiteral("T:bonjour");
                host.table.patrons[static_cast<std::size_t>(row - 1)].action = "T:bonjour";
            }
            host.list.rows[3].action = QStringLiteral("C:Agrandir");
            dialogs.buttons = {mb::kNo}; // the offer to the other sample
            openOn(edited);
            host.list.selected = edited == 3 ? 5 : 4;
            QString expected;
            switch (edit) {
            case Edit::Command:
                press(QStringLiteral("lblCom_1"));
                click(QStringLiteral("lblComC_6"));
                expected = QStringLiteral("C:Bureau");
                break;
            case Edit::Text:
                key(control(QStringLiteral("Texte")), Qt::Key_Return);
                expected = QStringLiteral("T:bonjour");
                break;
            case Edit::Path:
                press(QStringLiteral("lblCom_3"));
                control<QLineEdit>(QStringLiteral("TextProg"))->setText(QStringLiteral("/usr/bin/true"));
                key(control(QStringLiteral("TextProg")), Qt::Key_Return);
                expected = QStringLiteral("P:/usr/bin/true");
                break;
            case Edit::Reset:
                dialogs.buttons = {mb::kYes};
                click(QStringLiteral("Raz"));
                break;
            }
            const int other = edited == 3 ? 5 : 3;
            EXPECT_EQ(actionOf(edited), expected);
            EXPECT_EQ(host.table.patrons[static_cast<std::size_t>(edited - 1)].action, expected.toStdString());
            EXPECT_EQ(actionOf(other), QStringLiteral("T:bonjour")) << "the other sample";
            EXPECT_EQ(host.table.patrons[static_cast<std::size_t>(other - 1)].action, "T:bonjour");
            EXPECT_EQ(actionOf(4), QStringLiteral("C:Agrandir"));
            dialogs.asked.clear();
            window.Unload();
        }
    }
}

TEST_F(ActionsTest, WithoutASelectionNothingIsAssignedAndTheWindowSaysSo) {
    openOn(0);
    EXPECT_EQ(label(QStringLiteral("lblCom_0"))->text(), Actions::kNoSelection);
    press(QStringLiteral("lblCom_1"));
    click(QStringLiteral("lblComC_0"));
    EXPECT_TRUE(window.isLoaded());
    EXPECT_EQ(host.status, Actions::kNoSelection);
    EXPECT_TRUE(host.list.log.isEmpty());
}

TEST_F(ActionsTest, ANameNoStoredPatronCarriesLeavesTheTableAlone) {
    host.list.rows.push_back({QStringLiteral("FANTOME"), QString()});
    const std::vector<std::string> before = test::tableActions(host.table);
    for (int entry : {1, 5}) { // the emptied "-" entry, then a name the table does not know
        openOn(entry);
        press(QStringLiteral("lblCom_1"));
        click(QStringLiteral("lblComC_2"));
        EXPECT_EQ(actionOf(entry), QStringLiteral("C:Coller"));
    }
    EXPECT_EQ(test::tableActions(host.table), before);
}

// An application named in the window gets its own action in the patron's record; the list keeps
// showing the patron's own action, and the next opening starts on that one again.
TEST_F(ActionsTest, AnApplicationsActionGoesIntoThePatronsRecordOnly) {
    openOn(3); // ROND, slot 2
    control<QLineEdit>(QStringLiteral("TextApp"))->setText(QStringLiteral("firefox"));
    press(QStringLiteral("lblCom_1"));
    press(QStringLiteral("lblComC_1"));
    QTest::mouseRelease(control(QStringLiteral("lblComC_1")), Qt::LeftButton);
    const Patron& rond = host.table.patrons[2];
    EXPECT_EQ(rond.appActions, (std::vector<AppAction>{{"firefox", "C:Copier"}}));
    EXPECT_EQ(rond.action, "T:bonjour");
    EXPECT_EQ(host.list.rows[2].action, QStringLiteral("T:bonjour"));
    EXPECT_EQ(host.status, QStringLiteral("Action du patron ROND pour firefox : C:Copier"));
    EXPECT_FALSE(window.isVisible());

    openOn(3);
    EXPECT_TRUE(control<QLineEdit>(QStringLiteral("TextApp"))->text().isEmpty());
    EXPECT_EQ(label(QStringLiteral("lblApps"))->text(), QStringLiteral("Déjà : firefox"));
    EXPECT_EQ(label(QStringLiteral("lblCom_2"))->foreColor(), kChosen) << "its own text action shows";
    control<QLineEdit>(QStringLiteral("TextApp"))->setText(QStringLiteral("FireFox"));
    EXPECT_EQ(label(QStringLiteral("lblComC_1"))->foreColor(), kChosen) << "the application's command shows";
    EXPECT_EQ(label(QStringLiteral("lblCom_2"))->foreColor(), kOther);

    // A name no key could hold is refused; the reset takes the application's action away.
    control<QLineEdit>(QStringLiteral("TextApp"))->setText(QStringLiteral("a=b"));
    press(QStringLiteral("lblCom_1"));
    press(QStringLiteral("lblComC_0"));
    QTest::mouseRelease(control(QStringLiteral("lblComC_0")), Qt::LeftButton);
    EXPECT_TRUE(host.status.startsWith(QStringLiteral("Nom d'application inutilisable"))) << host.status.toStdString();
    EXPECT_EQ(rond.appActions.size(), 1U);
    control<QLineEdit>(QStringLiteral("TextApp"))->setText(QStringLiteral("firefox"));
    dialogs.buttons = {mb::kYes};
    window.Raz_Click();
    EXPECT_TRUE(rond.appActions.empty());
    EXPECT_EQ(host.list.rows[2].action, QStringLiteral("T:bonjour"));
}

// A changed action is offered to the other samples of the name, which keep theirs on a No.
TEST_F(ActionsTest, AChangedActionIsOfferedToTheOtherSamples) {
    host.addPatron(QStringLiteral("ROND"), QStringLiteral("T:autre"));  // row 5, slot 4
    host.addPatron(QStringLiteral("ROND"), QStringLiteral("C:Copier")); // row 6, slot 5: already so
    for (const int answer : {mb::kNo, mb::kYes}) {
        dialogs.asked.clear();
        dialogs.buttons = {answer};
        openOn(3);
        press(QStringLiteral("lblCom_1"));
        press(QStringLiteral("lblComC_1"));
        QTest::mouseRelease(control(QStringLiteral("lblComC_1")), Qt::LeftButton);
        ASSERT_EQ(dialogs.asked.size(), 1U);
        EXPECT_EQ(dialogs.asked[0].text, "Le patron ROND a un autre exemple. Lui donner aussi cette action ?");
        EXPECT_EQ(host.list.rows[2].action, QStringLiteral("C:Copier"));
        EXPECT_EQ(host.list.rows[4].action,
                  answer == mb::kYes ? QStringLiteral("C:Copier") : QStringLiteral("T:autre"));
        EXPECT_EQ(host.list.rows[1].action, QString()) << "another patron is left alone";
        host.list.rows[2].action = QStringLiteral("T:bonjour");
    }
}

// The fields keep the window's green: the selected prompt is green under black text (no toolkit
// blue), and the cursor is green, never the white inverse of the black field.
TEST_F(ActionsTest, TheFieldsSelectionAndCursorAreGreen) {
    openOn(3);
    window.activateWindow();
    for (const char* kind : {"lblCom_2", "lblCom_3"}) {
        SCOPED_TRACE(kind);
        press(QLatin1String(kind));
        QWidget* field = control(QLatin1String(kind) == QLatin1String("lblCom_2") ? QStringLiteral("Texte")
                                                                                  : QStringLiteral("TextProg"));
        const QImage selected = field->grab().toImage();
        EXPECT_EQ(test::pixelsWhere(selected, test::bluish), 0) << "the toolkit's blue selection";
        EXPECT_GT(test::pixelsOf(selected, QColor(0, 255, 0)), 200) << "the selection is not green";
        if (auto* text = qobject_cast<QPlainTextEdit*>(field)) {
            text->moveCursor(QTextCursor::End);
        } else {
            static_cast<QLineEdit*>(field)->end(false);
        }
        EXPECT_EQ(test::watchField(*field, QColor(0, 255, 0)).white, 0) << "a white cursor";
    }
}

} // namespace
} // namespace qs::ui
