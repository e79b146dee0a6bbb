#include "core/actions/ActionDispatcher.h"

#include "core/actions/KeystrokeNotation.h"

#include "platform/fake/FakeDesktop.h"
#include "platform/fake/FakeKeySender.h"
#include "platform/fake/FakeShell.h"

#include <gtest/gtest.h>

namespace qs {
namespace {

constexpr WindowId kMain = 99;
constexpr WindowId kMainChild = 98;
constexpr WindowId kTop = 10;   // a user's top-level window
constexpr WindowId kInner = 11; // a control inside it, under the pointer

// A pointer over a control of a normal top-level window; the main window elsewhere.
struct Fixture {
    fake::Transcript t;
    fake::FakeDesktop desktop{t};
    fake::FakeKeySender keys{t};
    fake::FakeShell shell{t};
    std::vector<std::string> reports;
    ActionDispatcher dispatcher{desktop,
                                keys,
                                shell,
                                {[this] { t.add("main window shown"); },
                                 [this](const std::string& m) {
                                     reports.push_back(m);
                                     t.add("report");
                                 },
                                 {},
                                 {}}};

    Fixture() {
        desktop.setCursor({100, 100});
        desktop.placeWindow({100, 100}, kInner);
        desktop.setParent(kInner, kTop);
        desktop.setShowState(kTop, ShowState::Normal);
        desktop.placeWindow({500, 500}, kMainChild);
        desktop.setParent(kMainChild, kMain);
        dispatcher.setMainWindow(kMain);
    }

    std::string run(const std::string& action) {
        dispatcher.RunAction(action, nullptr);
        return t.text();
    }
};

struct Row {
    const char* action;
    const char* transcript;
};

TEST(ActionDispatcher, EachActionStringDoesWhatItSays) {
    const Row rows[] = {
        {"C:Couper", "key 0x11 down|key 0x58 down|key 0x58 up|key 0x11 up"},
        {"C:Copier", "key 0x11 down|key 0x43 down|key 0x43 up|key 0x11 up"},
        {"C:Coller", "key 0x11 down|key 0x56 down|key 0x56 up|key 0x11 up"},
        {"C:Tout", "key 0x11 down|key 0x41 down|key 0x41 up|key 0x11 up"},
        {"C:Agrandir", "show 10 maximised"},
        {"C:Diminuer", "show 10 minimised"},
        {"C:Bureau", "desktop minimise"},
        {"C:Fermer", "key 0x12 ext down|key 0x73 down|key 0x73 up|key 0x12 ext up"},
        {"C:Précédent", "key 0xA6 ext down|key 0xA6 ext up"},
        {"C:Suivant", "key 0xA7 ext down|key 0xA7 ext up"},
        {"C:Session", "lock session"},
        {"C:Fin", "shutdown dialog"},
        {"C:Exécuter", "run dialog"},
        {"C:Cascade", "cascade"},
        {"C:Horizontal", "tile H"},
        {"C:Vertical", "tile V"},
        {"C:Quill-Storm", "main window shown"},
        {"C:copier", "report"},
        {"C:Copier ", "report"},
        {"C:", "report"},
        {"C:rm -rf ~", "report"},
        {"X:Copier", ""},
        {"t:abc", ""},
        {"T:", ""},
        {"T:a+b", "char a|press 0x10|char b|release 0x10"},
        {"T:a{BAD}b", "report"},
        {"P:", "report"},
        {"P:/home/u/mon document.txt", "open /home/u/mon document.txt"},
        {"P:\"/bin/rm\" -rf", "open \"/bin/rm\" -rf"},
        {"", ""},
        {"C", ""},
    };
    for (const Row& r : rows) {
        Fixture f;
        EXPECT_EQ(f.run(r.action), r.transcript) << "action: " << r.action;
    }
}

// ...and the call says so, for the program's log; over another window it ran.
TEST(ActionDispatcher, NothingRunsWhenThePointerIsOverTheMainWindow) {
    for (const char* action : {"C:Copier", "C:Bureau", "C:Quill-Storm", "T:abc", "P:/bin/true", "P:"}) {
        Fixture f;
        f.desktop.setCursor({500, 500});
        EXPECT_EQ(f.run(action), "") << "action: " << action;
        EXPECT_FALSE(f.dispatcher.ranLast()) << "action: " << action;
        f.desktop.setCursor({100, 100});
        f.run(action);
        EXPECT_TRUE(f.dispatcher.ranLast()) << "action: " << action;
    }
}

TEST(ActionDispatcher, FermerClosesTheWindowUnderThePointerWhereTheDesktopCan) {
    Fixture f;
    f.desktop.canClose();
    EXPECT_EQ(f.run("C:Fermer"), "close 10");
}

TEST(ActionDispatcher, AgrandirDependsOnTheShowState) {
    const std::pair<ShowState, const char*> cases[] = {
        {ShowState::Normal, "show 10 maximised"},
        {ShowState::Maximised, "show 10 normal"},
        {ShowState::Minimised, ""},
        {ShowState::Unknown, ""},
    };
    for (const auto& [state, transcript] : cases) {
        Fixture f;
        f.desktop.setShowState(kTop, state);
        EXPECT_EQ(f.run("C:Agrandir"), transcript);
    }
}

TEST(ActionDispatcher, BureauAlternatesWhateverHappensBetween) {
    Fixture f;
    f.run("C:Bureau");
    EXPECT_TRUE(f.dispatcher.DesktopShown());
    f.run("C:Copier");
    f.run("C:Bureau");
    EXPECT_FALSE(f.dispatcher.DesktopShown());
    f.run("C:Bureau");
    EXPECT_EQ(f.t.text(), "desktop minimise|key 0x11 down|key 0x43 down|key 0x43 up|key 0x11 up|"
                          "desktop restore|desktop minimise");
}

TEST(ActionDispatcher, ProblemsReachTheStatusLine) {
    Fixture f;
    f.run("P:");
    f.run("T:{TAB");
    f.desktop.failArrangingWith("Le gestionnaire de fenêtres ne répond pas.");
    f.run("C:Cascade");
    f.shell.failWith("Introuvable : « /x ».");
    f.run("P:/x");
    f.shell.failWith("Verrouillage impossible : rien ne sait verrouiller.");
    f.run("C:Session");
    f.run("C:rm -rf ~");
    ASSERT_EQ(f.reports.size(), 6u);
    EXPECT_NE(f.reports[0].find("ouvrir"), std::string::npos);
    EXPECT_NE(f.reports[1].find("non fermée"), std::string::npos);
    EXPECT_EQ(f.reports[2], "Le gestionnaire de fenêtres ne répond pas.");
    EXPECT_EQ(f.reports[3], "Introuvable : « /x ».");
    EXPECT_EQ(f.reports[4], "Verrouillage impossible : rien ne sait verrouiller.");
    EXPECT_EQ(f.reports[5], "Commande inconnue : « rm -rf ~ » ; rien n'est exécuté.");
}

// With a typist, a text is parsed here and its strokes handed over to be typed from the event
// loop; a malformed one is told and hands nothing over.
TEST(ActionDispatcher, TextsGoToTheTypistWhenThereIsOne) {
    fake::Transcript t;
    fake::FakeDesktop desktop{t};
    fake::FakeKeySender keys{t};
    fake::FakeShell shell{t};
    std::vector<std::vector<KeyStroke>> handed;
    std::vector<std::string> reports;
    ActionDispatcher dispatcher(desktop, keys, shell,
                                {{},
                                 [&reports](const std::string& m) { reports.push_back(m); },
                                 [&handed](std::vector<KeyStroke> strokes) { handed.push_back(std::move(strokes)); },
                                 {}});
    dispatcher.RunAction("T:ab", nullptr);
    dispatcher.RunAction("T:", nullptr);
    dispatcher.RunAction("T:{BAD", nullptr);
    ASSERT_EQ(handed.size(), 1U);
    EXPECT_EQ(handed[0], ParseKeystrokes("ab").strokes);
    EXPECT_EQ(reports.size(), 1U);
    EXPECT_EQ(t.text(), ""); // nothing typed by the dispatcher itself
}

// A desktop that writes each window lookup into the transcript.
class LookupDesktop : public fake::FakeDesktop {
public:
    explicit LookupDesktop(fake::Transcript& t) : FakeDesktop(t), m_t(t) {}
    WindowId windowAt(ScreenPoint p) override {
        m_t.add("windowAt " + std::to_string(p.x) + "," + std::to_string(p.y));
        return FakeDesktop::windowAt(p);
    }

private:
    fake::Transcript& m_t;
};

// The log names the windows of each call before its action; over the main window it stops
// where the action does. Without a log the desktop is asked only what the action needs.
TEST(ActionDispatcher, TheLogNamesTheWindowsOfEachCallBeforeItsAction) {
    struct Case {
        const char* what;
        bool logged;
        bool patron;
        ScreenPoint pointer;
        const char* transcript;
    };
    const Case cases[] = {
        {"logged",
         true,
         true,
         {100, 100},
         "windowAt 10,20|windowAt 100,100|log fenetreDLL:21 QS:99 PPfp:11 fenetre parent:20|open /bin/true"},
        {"over the main window",
         true,
         true,
         {500, 500},
         "windowAt 10,20|windowAt 500,500|log fenetreDLL:21 QS:99 PPfp:98"},
        {"no patron",
         true,
         false,
         {100, 100},
         "windowAt 100,100|log fenetreDLL:0 QS:99 PPfp:11 fenetre parent:0|open /bin/true"},
        {"no log", false, true, {100, 100}, "windowAt 100,100|open /bin/true"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake::Transcript t;
        LookupDesktop desktop{t};
        fake::FakeKeySender keys{t};
        fake::FakeShell shell{t};
        ActionDispatcher::Callbacks callbacks{[] {}, [](const std::string&) {}, {}, {}};
        if (c.logged) {
            callbacks.log = [&t](const std::vector<std::string>& lines) {
                std::string entry = "log";
                for (const std::string& line : lines) {
                    entry += " " + line;
                }
                t.add(entry);
            };
        }
        ActionDispatcher dispatcher{desktop, keys, shell, callbacks};
        dispatcher.setMainWindow(kMain);
        desktop.setCursor(c.pointer);
        desktop.placeWindow({100, 100}, kInner);
        desktop.setParent(kInner, kTop);
        desktop.placeWindow({500, 500}, kMainChild);
        desktop.setParent(kMainChild, kMain);
        desktop.placeWindow({10, 20}, 21);
        desktop.setParent(21, 20);
        Patron p;
        p.x = {10.5f, 0.0f};
        p.y = {19.5f, 0.0f}; // both round to the even neighbour
        dispatcher.RunAction("P:/bin/true", c.patron ? &p : nullptr);
        EXPECT_EQ(t.text(), c.transcript);
    }
}

TEST(ActionDispatcher, AParentCycleDoesNotHang) {
    Fixture f;
    f.desktop.setParent(kTop, kInner); // kInner -> kTop -> kInner ...
    EXPECT_EQ(f.run("C:Copier"), "key 0x11 down|key 0x43 down|key 0x43 up|key 0x11 up");
}

} // namespace
} // namespace qs
