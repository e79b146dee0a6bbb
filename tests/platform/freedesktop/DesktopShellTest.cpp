#include "platform/freedesktop/DesktopShell.h"

#include "platform/fake/FakeShellDialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qs::freedesktop {
namespace {

// A small file at path (a script unless told otherwise), its folders made.
QString writeScript(const QString& path, bool executable, const QByteArray& content = "#!/bin/sh\n") {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(content);
    f.close();
    if (executable) {
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    return path;
}

// Records what the shell would start or open instead of doing it.
struct Fixture {
    QTemporaryDir dir;
    QStringList started;
    QStringList opened;
    fake::FakeShellDialogs dialogs;
    DesktopShell shell{QDBusConnection(QStringLiteral("none")),
                       QDBusConnection(QStringLiteral("none")),
                       dialogs,
                       {[this](const QString& p) {
                            started << p;
                            return true;
                        },
                        [this](const QUrl& u) {
                            opened << u.toString();
                            return true;
                        }}};

    QString file(const QString& name, bool executable, const QByteArray& content = "#!/bin/sh\n") {
        return writeScript(dir.filePath(name), executable, content);
    }
};

TEST(DesktopShell, StartsProgramsAndOpensEverythingElse) {
    Fixture f;
    const QString program = f.file(QStringLiteral("mon programme; rm -rf x"), true);
    const QString document = f.file(QStringLiteral("lettre à Léa.txt"), false);
    EXPECT_TRUE(f.shell.open(program.toStdString()).ok());
    EXPECT_TRUE(f.shell.open(document.toStdString()).ok());
    EXPECT_TRUE(f.shell.open(f.dir.path().toStdString()).ok());
    EXPECT_TRUE(f.shell.open("https://exemple.org/a b?x=1").ok());
    EXPECT_TRUE(f.shell.open("sh").ok()); // a bare command name, found on PATH
    ASSERT_EQ(f.started.size(), 2);
    EXPECT_EQ(f.started[0], program);
    EXPECT_TRUE(f.started[1].endsWith(QStringLiteral("/sh")));
    EXPECT_EQ(f.opened,
              (QStringList{QUrl::fromLocalFile(document).toString(), QUrl::fromLocalFile(f.dir.path()).toString(),
                           QUrl(QStringLiteral("https://exemple.org/a b?x=1")).toString()}));
}

TEST(DesktopShell, AnExecuteBitMakesAProgramOnlyOfWhatCanRun) {
    struct Case {
        const char* name;
        QByteArray content;
        bool started;
    };
    const Case cases[] = {
        {"compiled", "\177ELF\2\1\1", true},
        {"script", "#!/usr/bin/env python3\nprint()\n", true},
        {"rapport.docx", "PK\x03\x04", false},
        {"notes.txt", "bonjour\n", false},
        {"vide", "", false},
    };
    for (const Case& c : cases) {
        Fixture f;
        const QString path = f.file(QString::fromUtf8(c.name), true, c.content);
        EXPECT_TRUE(f.shell.open(path.toStdString()).ok()) << c.name;
        EXPECT_EQ(f.started, c.started ? QStringList{path} : QStringList{}) << c.name;
        EXPECT_EQ(f.opened, c.started ? QStringList{} : QStringList{QUrl::fromLocalFile(path).toString()}) << c.name;
    }
}

TEST(DesktopShell, BadTargetsOpenNothingAndSayWhy) {
    Fixture f;
    struct Bad {
        std::string target;
        const char* mentions;
    };
    const Bad cases[] = {
        {"", "Aucun programme"},
        {f.dir.filePath(QStringLiteral("absent.txt")).toStdString(), "Introuvable"},
        {"commande-qui-n-existe-pas-ici", "Introuvable"},
        {"/bin/sh -c 'touch x'", "Introuvable"},
    };
    for (const Bad& c : cases) {
        const Result opened = f.shell.open(c.target);
        EXPECT_FALSE(opened.ok()) << c.target;
        EXPECT_NE(opened.message().find(c.mentions), std::string::npos) << c.target << " -> " << opened.message();
    }
    EXPECT_TRUE(f.started.isEmpty());
    EXPECT_TRUE(f.opened.isEmpty());
}

// Wherever the program was started, a bare name means a command on PATH and a relative path
// starts from the home folder: a file of the working folder is never what runs.
TEST(DesktopShell, NamesAreLookedForInPathAndPathsFromHome) {
    Fixture f;
    QTemporaryDir work;
    QTemporaryDir home;
    QTemporaryDir bin;
    const auto put = [](const QTemporaryDir& folder, const QString& name, bool executable) {
        return writeScript(folder.filePath(name), executable);
    };
    put(work, QStringLiteral("outil"), true);
    put(work, QStringLiteral("seul-ici"), true);
    put(work, QStringLiteral("docs/lettre.txt"), false);
    const QString onPath = put(bin, QStringLiteral("outil"), true);
    const QString inHome = put(home, QStringLiteral("docs/lettre.txt"), false);
    const QString homeTool = put(home, QStringLiteral("outils/lancer"), true);

    const QString savedCwd = QDir::currentPath();
    const QByteArray savedHome = qgetenv("HOME");
    const QByteArray savedPath = qgetenv("PATH");
    QDir::setCurrent(work.path());
    qputenv("HOME", home.path().toLocal8Bit());
    // Entries that stand for the working folder: an empty one and ".".
    qputenv("PATH", (bin.path() + QStringLiteral("::.:") + QStringLiteral("/usr/bin:/bin")).toLocal8Bit());

    struct Case {
        std::string target;
        QString started; // empty: not started
        QString opened;  // empty: not opened
    };
    const Case cases[] = {
        {"outil", onPath, {}},
        {"seul-ici", {}, {}},
        {"docs/lettre.txt", {}, QUrl::fromLocalFile(inHome).toString()},
        {"./docs/lettre.txt", {}, QUrl::fromLocalFile(inHome).toString()},
        {"outils/lancer", homeTool, {}},
    };
    for (const Case& c : cases) {
        f.started.clear();
        f.opened.clear();
        const Result r = f.shell.open(c.target);
        EXPECT_EQ(r.ok(), !c.started.isEmpty() || !c.opened.isEmpty()) << c.target << ": " << r.message();
        EXPECT_EQ(f.started, c.started.isEmpty() ? QStringList{} : QStringList{c.started}) << c.target;
        EXPECT_EQ(f.opened, c.opened.isEmpty() ? QStringList{} : QStringList{c.opened}) << c.target;
    }
    QDir::setCurrent(savedCwd);
    qputenv("HOME", savedHome);
    qputenv("PATH", savedPath);
}

TEST(DesktopShell, TheDialogsOpenLikeAnActionAndEndThroughTheLoginManager) {
    Fixture f;
    ASSERT_TRUE(f.shell.runDialog().ok());
    ASSERT_TRUE(f.dialogs.run);
    EXPECT_NE(f.dialogs.run("/nulle/part"), "");
    EXPECT_TRUE(f.started.isEmpty());
    const QString program = f.file(QStringLiteral("outil"), true);
    EXPECT_EQ(f.dialogs.run(program.toStdString()), "");
    EXPECT_EQ(f.started, QStringList{program});

    // Without a login manager the dialog's choice comes back refused, with the reason.
    ASSERT_TRUE(f.shell.shutdownDialog().ok());
    ASSERT_NE(f.dialogs.end, nullptr);
    std::string refusal;
    f.dialogs.end->request(SessionEnd::Choice::PowerOff, [&](const Result& r) { refusal = r.message(); });
    EXPECT_NE(refusal.find("injoignable"), std::string::npos) << refusal;
}

} // namespace
} // namespace qs::freedesktop
