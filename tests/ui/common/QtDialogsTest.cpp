#include "ui/common/QtDialogs.h"

#include "support/PixelCount.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace qs::ui {
namespace {

// Acts on the modal box once it is up, from inside its own event loop.
void whenModal(std::function<void(QWidget*)> act) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            poll->stop();
            poll->deleteLater();
            act(box);
        }
    });
    poll->start(10);
}

TEST(QtDialogs, MessageBoxStylesGiveTheirButtonsAndAnswers) {
    struct Case {
        int style;
        QMessageBox::StandardButton press;
        int answer;
        int buttons;
    };
    const Case cases[] = {
        {mb::kOkError, QMessageBox::Ok, mb::kOk, 1},
        {mb::kOkCancel, QMessageBox::Cancel, mb::kCancel, 2},
        {mb::kOkCancel, QMessageBox::Ok, mb::kOk, 2},
        {mb::kYesNoInformation, QMessageBox::No, mb::kNo, 2},
    };
    QtDialogs dialogs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        int seen = 0;
        whenModal([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            seen = static_cast<int>(box->buttons().size());
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Supprimer"));
            box->button(c.press)->click();
        });
        EXPECT_EQ(dialogs.messageBox("Voulez-vous supprimer le Patron: A", "Supprimer", c.style), c.answer);
        EXPECT_EQ(seen, c.buttons);
    }
}

TEST(QtDialogs, InputBoxGivesTheAnswerOrNothingWhenCancelled) {
    QtDialogs dialogs;
    for (bool accept : {true, false}) {
        whenModal([accept](QWidget* w) {
            auto* d = qobject_cast<QInputDialog*>(w);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Patron n°1"));
            d->setTextValue(QStringLiteral("geste é"));
            accept ? d->accept() : d->reject();
        });
        EXPECT_EQ(dialogs.inputBox("Entrez le nom", "Patron n°1", ""), accept ? "geste é" : "");
    }
}

// The name box takes the accent of the moment: its text, its selection (black on the accent, no
// toolkit blue) and its cursor (never the white inverse of the black field).
TEST(QtDialogs, InputBoxFieldTakesTheAccent) {
    QtDialogs dialogs;
    dialogs.setAccent([] { return 255; });
    int selectedRed = 0;
    int bluish = 0;
    test::FieldLooks seen;
    whenModal([&](QWidget* w) {
        auto* field = w->findChild<QLineEdit*>();
        ASSERT_NE(field, nullptr);
        field->setFocus();
        field->setText(QStringLiteral("geste"));
        field->selectAll();
        const QImage selected = field->grab().toImage();
        selectedRed = test::pixelsOf(selected, QColor(255, 0, 0));
        bluish = test::pixelsWhere(selected, test::bluish);
        field->deselect();
        seen = test::watchField(*field, QColor(255, 0, 0));
        qobject_cast<QDialog*>(w)->reject();
    });
    dialogs.inputBox("Entrez le nom", "Patron n°1", "");
    EXPECT_EQ(seen.white, 0) << "a white cursor";
    EXPECT_EQ(bluish, 0) << "the toolkit's blue selection";
    EXPECT_GT(selectedRed, 100) << "the selection is not in the accent";
}

} // namespace
} // namespace qs::ui
