#include "ui/dialogs/ShellDialogWindows.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "support/PixelCount.h"
#include "ui/widgets/Controls.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace qs::ui {
namespace {

// Keeps each request with its answer pending, so the test answers when it likes.
struct PendingEnd final : SessionEnd {
    void request(Choice choice, std::function<void(const Result&)> done) override {
        choices.push_back(choice);
        answers.push_back(std::move(done));
    }
    std::vector<Choice> choices;
    std::vector<std::function<void(const Result&)>> answers;
};

QString shownMessage(const QWidget& dialog) {
    const auto* message = dialog.findChild<QLabel*>(QStringLiteral("message"));
    return message != nullptr && message->isVisible() ? message->text() : QString();
}

TEST(ShellDialogWindows, TheRunDialogOpensLikeAnActionAndKeepsProblemsOnScreen) {
    ShellDialogWindows windows;
    std::vector<std::string> asked;
    windows.showRun([&](const std::string& target) -> std::string {
        asked.push_back(target);
        return target == "/nulle/part" ? "Impossible de lancer « /nulle/part »." : "";
    });
    RunDialog* dialog = windows.runDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    dialog->entry()->setText(QStringLiteral("/nulle/part"));
    dialog->okButton()->click();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(shownMessage(*dialog), QStringLiteral("Impossible de lancer « /nulle/part »."));
    dialog->entry()->setText(QStringLiteral("/usr/bin/outil é"));
    dialog->okButton()->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(asked, (std::vector<std::string>{"/nulle/part", "/usr/bin/outil é"}));

    // Shown again, it is the same dialog, cleared of the last problem and entry.
    windows.showRun([](const std::string&) { return std::string(); });
    EXPECT_EQ(windows.runDialog(), dialog);
    EXPECT_TRUE(dialog->entry()->text().isEmpty());
    EXPECT_TRUE(shownMessage(*dialog).isEmpty());
}

using test::pixelsOf;

// Each dialog takes the accent of the moment when it is shown: its title bar fades from black at
// the top to the accent at the bottom, as the main window's bars do; nothing stays green; the
// entry's selection is in the accent and its cursor too, never white.
TEST(ShellDialogWindows, TheDialogsTakeTheAccentOfTheMoment) {
    ShellDialogWindows windows;
    std::int32_t accent = 255;
    windows.setAccent([&accent] { return accent; });
    PendingEnd end;
    for (const std::int32_t colour : {255, 16711680}) {
        SCOPED_TRACE(colour);
        accent = colour;
        windows.showRun([](const std::string&) { return std::string(); });
        windows.showShutdown(end);
        QCoreApplication::processEvents();
        const QColor shown = packedColour(colour);
        for (ActionDialogFrame* dialog : {static_cast<ActionDialogFrame*>(windows.runDialog()),
                                          static_cast<ActionDialogFrame*>(windows.shutdownDialog())}) {
            auto* title = dialog->findChild<QLabel*>(QStringLiteral("title"));
            ASSERT_NE(title, nullptr);
            const QImage bar = title->grab().toImage();
            // The gradient's last line is within a few steps of the accent itself.
            const QColor bottom = bar.pixelColor(bar.width() / 2, bar.height() - 1);
            EXPECT_LE(std::abs(bottom.red() - shown.red()) + std::abs(bottom.green() - shown.green()) +
                          std::abs(bottom.blue() - shown.blue()),
                      12)
                << "the bar's bottom is " << bottom.name().toStdString();
            EXPECT_LT(bar.pixelColor(bar.width() / 2, 0).value(), 40) << "the bar's top";
            EXPECT_EQ(bar.pixelColor(2, bar.height() - 1), bar.pixelColor(bar.width() - 3, bar.height() - 1))
                << "a gradient across the bar";
            EXPECT_EQ(pixelsOf(dialog->grab().toImage(), QColor(0, 255, 0)), 0) << "green left over";
        }
        QLineEdit* entry = windows.runDialog()->entry();
        windows.runDialog()->activateWindow();
        entry->setFocus();
        entry->setText(QStringLiteral("/usr/bin/outil"));
        entry->setSelection(0, 4);
        const QImage selected = entry->grab().toImage();
        EXPECT_GT(pixelsOf(selected, shown), 20) << "the selection is not in the accent";
        entry->deselect();
        const test::FieldLooks seen = test::watchField(*entry, shown);
        EXPECT_EQ(seen.white, 0) << "a white cursor";
        EXPECT_GT(seen.colour, 0);
        windows.runDialog()->hide();
        windows.shutdownDialog()->hide();
    }
}

TEST(ShellDialogWindows, TheShutdownDialogSendsTheChoiceAndShowsARefusal) {
    PendingEnd end;
    ShellDialogWindows windows;
    windows.showShutdown(end);
    ShutdownDialog* dialog = windows.shutdownDialog();
    ASSERT_NE(dialog, nullptr);
    const struct {
        ShutdownDialog::Choice button;
        SessionEnd::Choice sent;
    } cases[] = {{ShutdownDialog::kPowerOff, SessionEnd::Choice::PowerOff},
                 {ShutdownDialog::kReboot, SessionEnd::Choice::Reboot},
                 {ShutdownDialog::kLogOut, SessionEnd::Choice::LogOut}};
    for (const auto& c : cases) {
        windows.showShutdown(end);
        end.choices.clear();
        end.answers.clear();
        dialog->button(c.button)->click();
        ASSERT_EQ(end.choices, std::vector<SessionEnd::Choice>{c.sent});
        EXPECT_TRUE(dialog->isVisible()) << "closed before the system answered";
        end.answers.front()(Result::Failed("Redémarrage refusé : non autorisé"));
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(shownMessage(*dialog), QStringLiteral("Redémarrage refusé : non autorisé"));
        dialog->button(c.button)->click();
        end.answers.back()(Result::Ok());
        EXPECT_FALSE(dialog->isVisible());
    }

    windows.showShutdown(end);
    end.choices.clear();
    dialog->button(ShutdownDialog::kCancel)->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(end.choices.empty());
}

TEST(ShellDialogWindows, AnAnswerAfterTheDialogIsGoneIsDropped) {
    PendingEnd end;
    auto windows = std::make_unique<ShellDialogWindows>();
    windows->showShutdown(end);
    windows->shutdownDialog()->button(ShutdownDialog::kPowerOff)->click();
    ASSERT_EQ(end.answers.size(), 1U);
    windows.reset();
    end.answers.front()(Result::Failed("Arrêt refusé"));
}

} // namespace
} // namespace qs::ui
