#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace qs::app {

// What the program was asked to do. Everything but Run is done without a desktop and ends the
// program at once.
struct CommandLine {
    enum class Task { Run, Help, Version, AutostartOn, AutostartOff, Error };
    Task task = Task::Run;
    // The help or version text, or the one-line reason the arguments were refused.
    QString text;
    // Run: the options window opens once the program has started (--options).
    bool openOptions = false;
};

// arguments as QCoreApplication::arguments() gives them (the program first). Needs a
// QCoreApplication, for the program's name and the translated texts of the help.
CommandLine ParseCommandLine(const QStringList& arguments);

// Does what the arguments ask when that is not a start of the program: prints the help or the
// version, switches the start at login, or tells why the arguments were refused. Returns the
// exit code then, nullopt when the program is to start.
std::optional<int> RunCommandLineTask(int argc, char* argv[]);

} // namespace qs::app
