#include "CommandLine.h"

#include "Autostart.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>

namespace qs::app {

CommandLine ParseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Gestes de souris sur tout le bureau X11 : maintenez le bouton droit, dessinez, relâchez."));
    // Our own help and version options: the stock ones bring a --help-all that only a full
    // application object would answer, and texts that Qt leaves in English.
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Afficher cette aide."));
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Afficher la version."));
    parser.addOption(help);
    parser.addOption(version);
    const QCommandLineOption autostart(
        QStringLiteral("autostart"), QStringLiteral("Démarrer Quillstorm à l'ouverture de session (on) ou plus (off)."),
        QStringLiteral("on|off"));
    parser.addOption(autostart);
    const QCommandLineOption options(QStringLiteral("options"), QStringLiteral("Ouvrir les réglages au démarrage."));
    parser.addOption(options);
    // Options that Qt itself takes from the command line (a session manager restarts the program
    // with -session); they are left to the application object.
    for (const char* qtOwn : {"session", "display", "platform"}) {
        QCommandLineOption option(QString::fromLatin1(qtOwn), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);

    if (!parser.parse(arguments)) {
        return {CommandLine::Task::Error, parser.errorText()};
    }
    if (!parser.positionalArguments().isEmpty()) {
        return {CommandLine::Task::Error,
                QStringLiteral("argument inattendu : %1").arg(parser.positionalArguments().constFirst())};
    }
    if (parser.isSet(help)) {
        return {CommandLine::Task::Help, parser.helpText()};
    }
    if (parser.isSet(version)) {
        return {CommandLine::Task::Version,
                QCoreApplication::applicationName() + QLatin1Char(' ') + QCoreApplication::applicationVersion()};
    }
    if (parser.isSet(autostart)) {
        const QString value = parser.value(autostart);
        if (value == QLatin1String("on")) {
            return {CommandLine::Task::AutostartOn, {}};
        }
        if (value == QLatin1String("off")) {
            return {CommandLine::Task::AutostartOff, {}};
        }
        return {CommandLine::Task::Error, QStringLiteral("--autostart attend on ou off, pas « %1 »").arg(value)};
    }
    CommandLine run;
    run.openOptions = parser.isSet(options);
    return run;
}

std::optional<int> RunCommandLineTask(int argc, char* argv[]) {
    // A plain start leaves the arguments to the application object of the desktop.
    if (argc < 2) {
        return std::nullopt;
    }
    const QCoreApplication core(argc, argv);
    QTranslator qtFrench;
    if (qtFrench.load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(&qtFrench);
    }
    const CommandLine line = ParseCommandLine(QCoreApplication::arguments());
    QString message;
    switch (line.task) {
    case CommandLine::Task::Run:
        return std::nullopt;
    case CommandLine::Task::Help:
    case CommandLine::Task::Version:
        std::fputs(qPrintable(line.text.endsWith(QLatin1Char('\n')) ? line.text : line.text + QLatin1Char('\n')),
                   stdout);
        return 0;
    case CommandLine::Task::AutostartOn:
    case CommandLine::Task::AutostartOff:
        if (SetAutostart(line.task == CommandLine::Task::AutostartOn, QCoreApplication::applicationFilePath(),
                         message)) {
            std::fprintf(stdout, "%s\n", qPrintable(message));
            return 0;
        }
        std::fprintf(stderr, "quillstorm: %s\n", qPrintable(message));
        return 1;
    case CommandLine::Task::Error:
        break;
    }
    std::fprintf(stderr, "quillstorm: %s (quillstorm --help)\n", qPrintable(line.text));
    return 2;
}

} // namespace qs::app
