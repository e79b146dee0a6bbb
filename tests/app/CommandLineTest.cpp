#include "CommandLine.h"

#include "core/library/PatronFile.h"
#include "platform/fake/FakeSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace qs::app {
namespace {

TEST(ParseCommandLine, EachTaskAndEachRefusal) {
    using Task = CommandLine::Task;
    const struct {
        QStringList args;
        Task task;
        const char* inText; // a part of the text, or nullptr
        bool openOptions = false;
    } cases[] = {
        {{}, Task::Run, nullptr},
        {{"--options"}, Task::Run, nullptr, true},
        {{"--options", "--version"}, Task::Version, nullptr},
        {{"--help"}, Task::Help, "--options"},
        {{"-h"}, Task::Help, "--version"},
        {{"--version"}, Task::Version, nullptr},
        {{"-v"}, Task::Version, nullptr},
        {{"--autostart", "on"}, Task::AutostartOn, nullptr},
        {{"--autostart=off"}, Task::AutostartOff, nullptr},
        {{"--autostart", "yes"}, Task::Error, "yes"},
        {{"--autostart"}, Task::Error, "autostart"},
        {{"--gnome-extension", "on"}, Task::ExtensionOn, nullptr},
        {{"--gnome-extension=off"}, Task::ExtensionOff, nullptr},
        {{"--gnome-extension", "oui"}, Task::Error, "oui"},
        {{"--gnome-extension", "on", "--autostart", "on"}, Task::Error, "une seule"},
        {{"--nonsense"}, Task::Error, "nonsense"},
        {{"stray"}, Task::Error, "stray"},
        // What a session manager adds when it restarts the program.
        {{"-session", "1234abcd"}, Task::Run, nullptr},
        {{"--show"}, Task::Show, nullptr},
        {{"--pause"}, Task::Pause, nullptr},
        {{"--resume"}, Task::Resume, nullptr},
        {{"--quit"}, Task::Quit, nullptr},
        {{"--pause", "--resume"}, Task::Error, "une seule"},
        {{"--quit", "--autostart", "off"}, Task::Error, "une seule"},
        {{"--import", "a.AI", "--export", "b.AI"}, Task::Error, "une seule"},
        {{"--import", "a.AI", "--show"}, Task::Error, "une seule"},
        {{"--import"}, Task::Error, "import"},
        {{"--export", "b.AI"}, Task::Export, nullptr},
        {{"--import", "a.AI", "--options"}, Task::Run, nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const CommandLine line = ParseCommandLine(QStringList{QStringLiteral("quillstorm")} + c.args);
        EXPECT_EQ(line.task, c.task);
        EXPECT_EQ(line.openOptions, c.openOptions);
        if (c.inText != nullptr) {
            EXPECT_TRUE(line.text.contains(QLatin1String(c.inText))) << line.text.toStdString();
        }
    }
}

// The help keeps each quoted word with its guillemets: no line ends on an opening one or starts
// with a closing one.
TEST(ParseCommandLine, TheHelpNeverSplitsAGuillemetFromItsWord) {
    const struct {
        const char* wrapped;
        const char* kept;
    } rows[] = {
        {"  --show   Montrer (comme «\n           Voir »).", "  --show   Montrer (comme\n           « Voir »)."},
        {"  --quit   Quitter (comme « Exit\n           » : fin).",
         "  --quit   Quitter (comme « Exit »\n           : fin)."},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(KeepGuillemetsWithTheirWords(QString::fromUtf8(row.wrapped)).toStdString(), row.kept);
    }
    const QString help = ParseCommandLine({QStringLiteral("quillstorm"), QStringLiteral("--help")}).text;
    ASSERT_TRUE(help.contains(QStringLiteral("« Voir »"))) << help.toStdString();
    for (const QString& line : help.split(QLatin1Char('\n'))) {
        EXPECT_FALSE(line.trimmed().endsWith(QStringLiteral("«"))) << line.toStdString();
        EXPECT_FALSE(line.trimmed().startsWith(QStringLiteral("»"))) << line.toStdString();
    }
}

// The usage line names the program, not the path it was started by (on Windows a whole path,
// letters of the user's folder included), and the help speaks of no one desktop system.
TEST(ParseCommandLine, HelpNamesTheProgramAndNoDesktopSystem) {
    const QString started = QCoreApplication::arguments().constFirst();
    ASSERT_TRUE(started.contains(QLatin1Char('/'))) << "run the test by its path";
    const QString help = ParseCommandLine({started, QStringLiteral("--help")}).text;
    const QString usage = help.section(QLatin1Char('\n'), 0, 0);
    EXPECT_TRUE(usage.contains(QFileInfo(started).fileName() + QLatin1String(" ["))) << usage.toStdString();
    EXPECT_FALSE(usage.contains(QLatin1Char('/'))) << usage.toStdString();
    EXPECT_FALSE(help.contains(QLatin1String("X11"))) << help.toStdString();
}

TEST(ParseCommandLine, VerboseOnlyAsksForMoreOutput) {
    EXPECT_FALSE(ParseCommandLine({QStringLiteral("quillstorm")}).verbose);
    const CommandLine line = ParseCommandLine({QStringLiteral("quillstorm"), QStringLiteral("--verbose")});
    EXPECT_EQ(line.task, CommandLine::Task::Run);
    EXPECT_TRUE(line.verbose);
}

// The running program has a folder of its own: the file goes to it as a whole path.
TEST(ParseCommandLine, ImportAndExportCarryTheWholePath) {
    const QString here = QDir::currentPath();
    const CommandLine importing =
        ParseCommandLine({QStringLiteral("quillstorm"), QStringLiteral("--import"), QStringLiteral("sous/a b.AI")});
    EXPECT_EQ(importing.task, CommandLine::Task::Run);
    EXPECT_EQ(importing.file, here + QStringLiteral("/sous/a b.AI"));
    const CommandLine exporting =
        ParseCommandLine({QStringLiteral("quillstorm"), QStringLiteral("--export=/tmp/x.AI")});
    EXPECT_EQ(exporting.file, QStringLiteral("/tmp/x.AI"));
    EXPECT_TRUE(ParseCommandLine({QStringLiteral("quillstorm")}).file.isEmpty());
}

// --export asks the running program; without one the patrons come from its file.
TEST(CarryOut, ExportGoesToTheRunningProgramOrReadsThePatronFile) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("qs-export-" + std::to_string(QCoreApplication::applicationPid()));
    std::filesystem::create_directories(dir);
    PatronTable table;
    Drawing d;
    d.x[1] = 10;
    d.count = 2;
    ASSERT_TRUE(StorePatron(table, 0, "TRAIT", d));
    ASSERT_TRUE(WritePatronFile(dir / "q.AI", table, 0, 0).ok);
    CommandLine line;
    line.task = CommandLine::Task::Export;
    line.file = QString::fromStdString((dir / "out.AI").string());
    for (const bool running : {true, false}) {
        fake::Transcript transcript;
        fake::FakeInstanceChannel instance(transcript);
        fake::FakeAutostart autostart(transcript);
        fake::FakeShellExtensionSwitch extension(transcript);
        if (!running) {
            instance.failWith("Quillstorm ne tourne pas dans cette session");
        }
        EXPECT_EQ(CarryOut(line, QStringLiteral("/q"), instance, autostart, extension, dir / "q.AI"), 0);
        EXPECT_EQ(transcript.text(), "call Export " + line.file.toStdString());
        EXPECT_EQ(std::filesystem::exists(dir / "out.AI"), !running);
    }
    PatronTable exported;
    LoadPatronFile(dir / "out.AI", exported);
    EXPECT_EQ(exported.PatronCount, 1);
    // Into a folder that is a file: said, and failed.
    line.file = QString::fromStdString((dir / "q.AI" / "x.AI").string());
    fake::Transcript transcript;
    fake::FakeInstanceChannel instance(transcript);
    fake::FakeAutostart autostart(transcript);
    fake::FakeShellExtensionSwitch extension(transcript);
    instance.failWith("Quillstorm ne tourne pas dans cette session");
    EXPECT_EQ(CarryOut(line, QStringLiteral("/q"), instance, autostart, extension, dir / "q.AI"), 1);
    std::filesystem::remove_all(dir);
}

TEST(CarryOut, VerbsGoToTheRunningProgramAndTheSwitchesToTheirPlaces) {
    using Task = CommandLine::Task;
    const struct {
        Task task;
        const char* failure; // what the session answers, or nullptr
        int exitCode;
        const char* transcript;
    } cases[] = {
        {Task::Show, nullptr, 0, "call Show"},
        {Task::Pause, nullptr, 0, "call Pause"},
        {Task::Resume, nullptr, 0, "call Resume"},
        {Task::Quit, nullptr, 0, "call Quit"},
        {Task::Quit, "Quillstorm ne tourne pas dans cette session", 1, "call Quit"},
        {Task::AutostartOn, nullptr, 0, "autostart on /opt/q s/quillstorm"},
        {Task::AutostartOff, nullptr, 0, "autostart off"},
        {Task::AutostartOn, "ne s'écrit pas", 1, "autostart on /opt/q s/quillstorm"},
        {Task::AutostartOff, "illisible", 1, "autostart off"},
        {Task::ExtensionOn, nullptr, 0, "extension on"},
        {Task::ExtensionOff, nullptr, 0, "extension off"},
        {Task::ExtensionOn, "GNOME Shell ne tourne pas dans cette session", 1, "extension on"},
        {Task::Error, nullptr, 2, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.transcript);
        fake::Transcript transcript;
        fake::FakeInstanceChannel instance(transcript);
        fake::FakeAutostart autostart(transcript);
        fake::FakeShellExtensionSwitch extension(transcript);
        if (c.failure != nullptr) {
            instance.failWith(c.failure);
            autostart.failWith(c.failure);
            extension.failWith(c.failure);
        }
        CommandLine line;
        line.task = c.task;
        EXPECT_EQ(CarryOut(line, QStringLiteral("/opt/q s/quillstorm"), instance, autostart, extension), c.exitCode);
        EXPECT_EQ(transcript.text(), c.transcript);
    }
}

} // namespace
} // namespace qs::app
