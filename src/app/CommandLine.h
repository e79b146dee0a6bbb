#pragma once

#include "platform/Autostart.h"
#include "platform/InstanceChannel.h"
#include "platform/ShellExtensionSwitch.h"

#include <QString>
#include <QStringList>

#include <filesystem>
#include <optional>
#include <string>

namespace qs::app {

// What the program was asked to do. Everything but Run is done without a desktop and ends the
// program at once.
struct CommandLine {
    enum class Task {
        Run,
        Help,
        Version,
        AutostartOn,
        AutostartOff,
        ExtensionOn,
        ExtensionOff,
        Show,
        Pause,
        Resume,
        Quit,
        Export,
        Error
    };
    Task task = Task::Run;
    // The help or version text, or the one-line reason the arguments were refused.
    QString text;
    // Run: the options window opens once the program has started (--options).
    bool openOptions = false;
    // Run: also tell on stderr the capture library's notices and the actions run.
    bool verbose = false;
    // Run: the patrons of this file are imported, by the running program or by this one once
    // started (--import). Export: every patron goes into this file (--export). Absolute paths.
    QString file = {};
};

// The help as wrapped by Qt, with no guillemet apart from its word: an opening one left at a
// line's end goes to the start of the next line, a closing one at a line's start back to the end
// of the line before.
QString KeepGuillemetsWithTheirWords(QString help);

// arguments as QCoreApplication::arguments() gives them (the program first). Needs a
// QCoreApplication, for the program's name and the translated texts of the help.
CommandLine ParseCommandLine(const QStringList& arguments);

struct CommandLineOutcome {
    // Set when the program is done: the arguments asked for something else than a start.
    std::optional<int> exitCode;
    bool verbose = false;
    bool openOptions = false;
    // --import: the file (UTF-8, absolute) whose patrons the started program imports.
    std::string importFile = {};
};

// Does a task other than Run: prints the help or the version, switches the start at login of
// executable or GNOME Shell's extension, hands a verb to the running program, or tells why the
// arguments were refused. The exit code: 0 done, 1 failed (said on stderr), 2 refused arguments.
// Export: the running program writes its patrons; without one they are read from patronFile.
int CarryOut(const CommandLine& line, const QString& executable, InstanceChannel& instance, Autostart& autostart,
             ShellExtensionSwitch& extension, const std::filesystem::path& patronFile = {});

// The patron file this program uses: QS_PATRON_FILE when set, else the one named after the
// program. Needs the application object.
std::filesystem::path PatronFileInUse();

// Parses the arguments and, when they ask for something else than a start of the program,
// carries it out.
CommandLineOutcome RunCommandLineTask(int argc, char* argv[], InstanceChannel& instance, Autostart& autostart,
                                      ShellExtensionSwitch& extension);

} // namespace qs::app
