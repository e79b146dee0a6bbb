#include "ui/dialogs/ShellDialogWindows.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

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
