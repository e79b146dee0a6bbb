#include "Diagnostics.h"

#include "platform/fake/ScriptedHookLibrary.h"
#include "support/FakeDialogs.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qs::app {
namespace {

// Keeps the key notices the main window would get.
class SinkRecord final : public HookSink {
public:
    void hookKeyDown(int keyCode) override { seen += "down " + std::to_string(keyCode) + "|"; }
    void hookKeyUp(int keyCode) override { seen += "up " + std::to_string(keyCode) + "|"; }
    void hookFailed(const std::string& message) override { seen += "failed " + message + "|"; }
    std::string seen;
};

struct Lines {
    std::vector<std::string> lines;
    Diagnostics::Writer writer() {
        return [this](std::string_view line) { lines.emplace_back(line); };
    }
};

TEST(Diagnostics, ErrorAndInformationBoxesAreWrittenOnOneLineAndQuestionsAreNot) {
    Lines out;
    const Diagnostics diagnostics(false, out.writer());
    test::FakeDialogs inner;
    inner.buttons = {mb::kOk, mb::kOk, mb::kYes, mb::kOk};
    ReportingDialogs dialogs(inner, diagnostics);
    EXPECT_EQ(dialogs.messageBox("La capture s'est arrêtée:\r\nplus de serveur X", "QS Erreur:", mb::kOkError),
              mb::kOk);
    EXPECT_EQ(dialogs.messageBox("Pas de zone de notification.", "Quillstorm", mb::kOkInformation), mb::kOk);
    EXPECT_EQ(dialogs.messageBox("Supprimer ?", "Supprimer", mb::kYesNoInformation), mb::kYes);
    inner.inputs = {"nom"};
    EXPECT_EQ(dialogs.inputBox("Nom du patron", "Patron", ""), "nom");
    ASSERT_EQ(inner.asked.size(), 4U);
    EXPECT_EQ(out.lines, (std::vector<std::string>{"quillstorm: La capture s'est arrêtée: / plus de serveur X",
                                                   "quillstorm: Pas de zone de notification."}));
}

TEST(Diagnostics, CaptureNoticesOnlyWhenVerboseAndTheWindowGetsThemAll) {
    for (const bool verbose : {false, true}) {
        SCOPED_TRACE(verbose);
        Lines out;
        const Diagnostics diagnostics(verbose, out.writer());
        ScriptedHookLibrary inner;
        TracingHookLibrary hook(inner, diagnostics);
        SinkRecord window;
        ASSERT_TRUE(hook.InitHook(window, 7));
        inner.feedStroke({{1, 2}, {3, 4}});
        HookPoint points[kHookMaxPoints];
        std::int32_t count = 0;
        hook.ENVOIS_BUF_TMP(points, count);
        EXPECT_EQ(count, 2);
        inner.keyDown(hookkey::kCtrl);
        inner.keyUp(hookkey::kCtrl);
        inner.fail("X perdu");
        EXPECT_EQ(window.seen, "down 67|down 17|up 17|failed X perdu|");
        if (verbose) {
            EXPECT_EQ(out.lines,
                      (std::vector<std::string>{
                          "quillstorm: capture : démarrée", "quillstorm: capture : trait terminé",
                          "quillstorm: capture : 2 points lus", "quillstorm: capture : touche Ctrl enfoncée",
                          "quillstorm: capture : touche Ctrl relâchée", "quillstorm: capture : perdue (X perdu)"}));
        } else {
            EXPECT_TRUE(out.lines.empty());
        }
    }
}

TEST(Diagnostics, TheWindowsOfAnActionOnOneLineOnlyWhenVerbose) {
    Lines out;
    const Diagnostics quiet(false, out.writer());
    // No log at all: the dispatcher then asks the desktop nothing for it.
    EXPECT_FALSE(ActionWindowsLog(quiet));
    const Diagnostics verbose(true, out.writer());
    const auto log = ActionWindowsLog(verbose);
    ASSERT_TRUE(log);
    log({"fenetreDLL:21", "QS:99", "PPfp:11", "fenetre parent:20"});
    EXPECT_EQ(out.lines,
              std::vector<std::string>{"quillstorm: fenêtres : fenetreDLL:21, QS:99, PPfp:11, fenetre parent:20"});
}

TEST(Diagnostics, CaptureOptionsReachTheLibraryAndARefusalIsTold) {
    Lines out;
    const Diagnostics diagnostics(true, out.writer());
    ScriptedHookLibrary inner;
    TracingHookLibrary hook(inner, diagnostics);
    HookOptions options;
    options.button = 2;
    options.excludedClasses = {"gimp"};
    options.holdToDragMs = 300;
    ASSERT_TRUE(hook.setOptions(options));
    EXPECT_EQ(inner.options(), options);
    inner.refuseOptions("Bouton tenu");
    EXPECT_FALSE(hook.setOptions(HookOptions{}));
    EXPECT_EQ(hook.lastError(), "Bouton tenu");
    EXPECT_EQ(inner.options(), options);
    EXPECT_EQ(out.lines, (std::vector<std::string>{
                             "quillstorm: capture : bouton 2, 1 classe(s) exclue(s), plein écran pris, maintien 300 ms",
                             "quillstorm: capture : réglages refusés (Bouton tenu)"}));
}

} // namespace
} // namespace qs::app
