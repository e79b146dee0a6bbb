#include "FakeActionsHost.h"

#include "platform/WindowClassPicker.h"
#include "platform/fake/ScriptedHookLibrary.h"
#include "ui/editor/Actions.h"
#include "ui/editor/ActionsOnDemand.h"
#include "ui/shell/WindowAnimation.h"
#include "ui/widgets/Controls.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace qs::ui {
namespace {

using test::FakeActionsHost;

// Keeps the pick asked for until the test answers it.
class HeldPicker final : public WindowClassPicker {
public:
    void pickWindowClass(std::function<void(const WindowPick& pick)> done) override { pending = std::move(done); }
    std::function<void(const WindowPick&)> pending;
};

class ActionsOnDemandTest : public ::testing::Test {
protected:
    ActionsOnDemandTest() {
        host.addPatron(QStringLiteral("ROND"), QStringLiteral("T:bonjour"));
        host.addPatron(QStringLiteral("ZIG"), QStringLiteral("C:Agrandir"));
    }

    Actions* openOn(int entry) {
        host.list.selected = entry;
        actions.open();
        Actions* shown = actions.window();
        EXPECT_NE(shown, nullptr);
        if (shown != nullptr) {
            finishFade(*shown);
        }
        return shown;
    }
    static void escape(QWidget* target) {
        QKeyEvent event(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
    static bool gone(const QPointer<Actions>& w) {
        return QTest::qWaitFor([&w] { return w.isNull(); }, 2000);
    }

    FakeActionsHost host;
    ScriptedHookLibrary hook;
    HeldPicker picker;
    std::vector<QWidget*> built;
    ActionsOnDemand actions{host, hook, &picker, [this](QWidget* w) { built.push_back(w); }};
};

// Nothing is built before the first open; a window that unloads is deleted and the next open
// builds a new one for the item selected then.
TEST_F(ActionsOnDemandTest, BuiltOnOpenAndDeletedOnceUnloaded) {
    EXPECT_EQ(actions.window(), nullptr);
    EXPECT_FALSE(actions.isOpenAndVisible());

    Actions* const firstBuilt = openOn(1);
    const QPointer<Actions> first = firstBuilt;
    ASSERT_FALSE(first.isNull());
    EXPECT_TRUE(actions.isOpenAndVisible());
    EXPECT_EQ(built, std::vector<QWidget*>{firstBuilt});

    escape(first);
    EXPECT_FALSE(actions.isOpenAndVisible());
    EXPECT_TRUE(gone(first));
    EXPECT_EQ(built, (std::vector<QWidget*>{firstBuilt, nullptr}));
    EXPECT_EQ(hook.transcript(), "DLL_STOP 0");

    // The main window's unload reaches a window opened again.
    Actions* second = openOn(2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(built.size(), 3U);
    const auto* heading = second->findChild<QWidget*>(QStringLiteral("lblCom_0"));
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(static_cast<const Label*>(heading)->text(), Actions::kHeading + QStringLiteral("ZIG"));
    const QPointer<Actions> watched = second;
    actions.Unload();
    EXPECT_TRUE(gone(watched));
    EXPECT_EQ(built.back(), nullptr);
}

// Escape in its text only hides the window: it stays, edit and all, for the next open.
TEST_F(ActionsOnDemandTest, AHiddenWindowIsKeptAsItWasLeft) {
    Actions* shown = openOn(1);
    ASSERT_NE(shown, nullptr);
    auto* texte = shown->findChild<QPlainTextEdit*>(QStringLiteral("Texte"));
    ASSERT_NE(texte, nullptr);
    texte->setPlainText(QStringLiteral("gardé"));
    escape(texte);
    EXPECT_FALSE(actions.isOpenAndVisible());
    QTest::qWait(50);

    actions.open();
    EXPECT_EQ(actions.window(), shown);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->texteText(), QStringLiteral("gardé"));
    EXPECT_EQ(built.size(), 1U);
}

// A box open when the window unloads (its own question still waiting under it) keeps the window
// until the box is gone; a pick the user makes after the window is gone changes nothing.
TEST_F(ActionsOnDemandTest, DeletedOnlyOnceNoBoxIsOpen) {
    const QPointer<Actions> shown = openOn(1);
    ASSERT_FALSE(shown.isNull());
    QDialog box;
    box.setModal(true);
    box.show();
    actions.Unload();
    QTest::qWait(400);
    EXPECT_FALSE(shown.isNull());
    box.hide();
    EXPECT_TRUE(gone(shown));

    Actions* again = openOn(1);
    ASSERT_NE(again, nullptr);
    again->lblChoisir_Click();
    ASSERT_TRUE(picker.pending);
    actions.Unload();
    const QPointer<Actions> watched = again;
    EXPECT_TRUE(gone(watched));
    const QString status = host.status;
    picker.pending(WindowPick{"xterm", false});
    EXPECT_EQ(host.status, status);
}

} // namespace
} // namespace qs::ui
