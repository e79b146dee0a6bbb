#include "CommandLine.h"

#include "core/library/PatronFile.h"
#include "platform/ConsoleText.h"
#include "platform/PathText.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTranslator>

#include <string>

namespace qs::app {

// Qt wraps the descriptions at any space, the ones inside guillemets included.
QString KeepGuillemetsWithTheirWords(QString help) {
    static const QRegularExpression openingAtEnd(QStringLiteral(" «\n( +)"));
    static const QRegularExpression closingAtStart(QStringLiteral("\n( +)» ?"));
    help.replace(openingAtEnd, QStringLiteral("\n\\1« "));
    help.replace(closingAtStart, QStringLiteral(" »\n\\1"));
    return help;
}

CommandLine ParseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Gestes de souris sur tout le bureau : maintenez le bouton droit, dessinez, relâchez."));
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
    const QCommandLineOption extension(
        QStringLiteral("gnome-extension"),
        QStringLiteral("Activer (on) ou désactiver (off) l'extension de GNOME Shell de Quillstorm."),
        QStringLiteral("on|off"));
    parser.addOption(extension);
    const QCommandLineOption options(
        QStringLiteral("options"), QStringLiteral("Ouvrir les réglages (ceux de Quillstorm déjà lancé, s'il tourne)."));
    parser.addOption(options);
    struct VerbOption {
        const char* name;
        const char* description;
        CommandLine::Task task;
    };
    static constexpr VerbOption kVerbs[] = {
        {"show", "Montrer la fenêtre de Quillstorm déjà lancé (comme « Voir »).", CommandLine::Task::Show},
        {"pause", "Suspendre la capture des gestes de Quillstorm déjà lancé.", CommandLine::Task::Pause},
        {"resume", "Reprendre la capture des gestes de Quillstorm déjà lancé.", CommandLine::Task::Resume},
        {"quit", "Quitter Quillstorm déjà lancé (comme « Exit » : patrons enregistrés).", CommandLine::Task::Quit},
    };
    for (const VerbOption& verb : kVerbs) {
        parser.addOption(QCommandLineOption(QString::fromLatin1(verb.name), QString::fromUtf8(verb.description)));
    }
    const QCommandLineOption verbose(
        QStringLiteral("verbose"),
        QStringLiteral("Dire aussi sur la sortie d'erreur les avis de la capture, les actions lancées et les "
                       "fenêtres vues par chacune."));
    parser.addOption(verbose);
    const QCommandLineOption importing(
        QStringLiteral("import"),
        QStringLiteral("Importer les patrons de FICHIER (dans Quillstorm déjà lancé, ou au démarrage)."),
        QStringLiteral("FICHIER"));
    parser.addOption(importing);
    const QCommandLineOption exporting(
        QStringLiteral("export"),
        QStringLiteral("Exporter tous les patrons dans FICHIER (ceux de Quillstorm déjà lancé, s'il tourne)."),
        QStringLiteral("FICHIER"));
    parser.addOption(exporting);
    // Options that Qt itself takes from the command line (a session manager restarts the program
    // with -session); they are left to the application object.
    for (const char* qtOwn : {"session", "display", "platform"}) {
        QCommandLineOption option(QString::fromLatin1(qtOwn), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);

    if (!parser.parse(arguments)) {
        return {CommandLine::Task::Error, parser.errorText(), false};
    }
    if (!parser.positionalArguments().isEmpty()) {
        return {CommandLine::Task::Error,
                QStringLiteral("argument inattendu : %1").arg(parser.positionalArguments().constFirst())};
    }
    if (parser.isSet(help)) {
        // Qt names the program as it was started, which on Windows is its whole path: the usage
        // line gives its file name.
        QString text = KeepGuillemetsWithTheirWords(parser.helpText());
        const QString started = QCoreApplication::arguments().value(0);
        if (const qsizetype at = started.isEmpty() ? -1 : text.indexOf(started); at >= 0) {
            text.replace(at, started.size(), QFileInfo(started).fileName());
        }
        return {CommandLine::Task::Help, text, false};
    }
    if (parser.isSet(version)) {
        return {CommandLine::Task::Version,
                QCoreApplication::applicationName() + QLatin1Char(' ') + QCoreApplication::applicationVersion()};
    }
    // One thing at a time: two verbs, or a verb and a switch, would leave one of them undone.
    CommandLine line;
    int tasks = 0;
    for (const VerbOption& verb : kVerbs) {
        if (parser.isSet(QString::fromLatin1(verb.name))) {
            line.task = verb.task;
            ++tasks;
        }
    }
    // The switches that take on or off, each with its two tasks.
    const struct {
        const QCommandLineOption& option;
        CommandLine::Task on;
        CommandLine::Task off;
    } switches[] = {
        {autostart, CommandLine::Task::AutostartOn, CommandLine::Task::AutostartOff},
        {extension, CommandLine::Task::ExtensionOn, CommandLine::Task::ExtensionOff},
    };
    for (const auto& onOff : switches) {
        tasks += parser.isSet(onOff.option) ? 1 : 0;
    }
    for (const QCommandLineOption* one : {&importing, &exporting}) {
        tasks += parser.isSet(*one) ? 1 : 0;
    }
    if (tasks > 1) {
        return {CommandLine::Task::Error, QStringLiteral("une seule commande à la fois"), false};
    }
    if (line.task != CommandLine::Task::Run) {
        return line;
    }
    for (const auto& onOff : switches) {
        if (!parser.isSet(onOff.option)) {
            continue;
        }
        const QString value = parser.value(onOff.option);
        if (value == QLatin1String("on") || value == QLatin1String("off")) {
            return {value == QLatin1String("on") ? onOff.on : onOff.off, {}, false};
        }
        return {CommandLine::Task::Error,
                QStringLiteral("--%1 attend on ou off, pas « %2 »").arg(onOff.option.names().constFirst(), value)};
    }
    // The running program has a folder of its own: it is handed the whole path.
    const auto absolute = [](const QString& given) { return QFileInfo(given).absoluteFilePath(); };
    if (parser.isSet(exporting)) {
        line.task = CommandLine::Task::Export;
        line.file = absolute(parser.value(exporting));
        return line;
    }
    if (parser.isSet(importing)) {
        line.file = absolute(parser.value(importing));
    }
    line.openOptions = parser.isSet(options);
    line.verbose = parser.isSet(verbose);
    return line;
}

namespace {

// One message on its own line, in UTF-8 (never the ANSI code page of Windows).
void tell(ConsoleStream stream, std::string text) {
    if (text.empty() || text.back() != '\n') {
        text += '\n';
    }
    WriteConsoleText(stream, text);
}

// The end of an on/off switch: what was done on stdout, or why it failed on stderr.
int reportSwitch(const Result& switched, const std::string& done) {
    if (switched) {
        tell(ConsoleStream::Output, done);
        return 0;
    }
    tell(ConsoleStream::Error, "quillstorm: " + switched.message());
    return 1;
}

int askRunningInstance(InstanceChannel& instance, InstanceCommand command) {
    const Result answered = instance.call(command);
    if (answered) {
        return 0;
    }
    tell(ConsoleStream::Error, "quillstorm: " + answered.message());
    return 1;
}

int exportPatrons(const std::string& file, InstanceChannel& instance, const std::filesystem::path& patronFile) {
    if (instance.call(InstanceCommand::Export, file)) {
        tell(ConsoleStream::Output, "Quillstorm déjà lancé exporte ses patrons dans " + file + ".");
        return 0;
    }
    // No program running: the patrons are those of its file.
    PatronTable table;
    const PatronFileLoad load = LoadPatronFile(patronFile, table);
    for (const std::string& problem : load.problems) {
        tell(ConsoleStream::Error, "quillstorm: " + problem);
    }
    std::vector<int> stored;
    for (int s = 0; s < kSlotCount; ++s) {
        if (table.patrons[static_cast<std::size_t>(s)].isStored()) {
            stored.push_back(s);
        }
    }
    const PatronFileWrite written = ExportPatronFile(PathFromText(file), table, stored);
    if (!written.ok) {
        tell(ConsoleStream::Error, "quillstorm: " + written.error);
        return 1;
    }
    tell(ConsoleStream::Output,
         std::to_string(stored.size()) + " patron(s) de " + PathText(patronFile) + " exporté(s) dans " + file + ".");
    return 0;
}

} // namespace

std::filesystem::path PatronFileInUse() {
    // As text, not as the ANSI bytes Windows would give for a name outside its code page.
    const QString fileOverride = qEnvironmentVariable("QS_PATRON_FILE");
    if (!fileOverride.isEmpty()) {
        return PathFromText(fileOverride.toStdString());
    }
    // quillstorm.AI, Quillstorm.AI for Quillstorm.exe.
    return PatronFilePath(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toStdString());
}

int CarryOut(const CommandLine& line, const QString& executable, InstanceChannel& instance, Autostart& autostart,
             ShellExtensionSwitch& extension, const std::filesystem::path& patronFile) {
    switch (line.task) {
    case CommandLine::Task::Run:
        break;
    case CommandLine::Task::Help:
    case CommandLine::Task::Version:
        tell(ConsoleStream::Output, line.text.toStdString());
        return 0;
    case CommandLine::Task::AutostartOn:
    case CommandLine::Task::AutostartOff: {
        std::string done;
        const Result switched =
            autostart.set(line.task == CommandLine::Task::AutostartOn, executable.toStdString(), done);
        return reportSwitch(switched, done);
    }
    case CommandLine::Task::ExtensionOn:
    case CommandLine::Task::ExtensionOff: {
        std::string done;
        const Result switched = extension.set(line.task == CommandLine::Task::ExtensionOn, done);
        return reportSwitch(switched, done);
    }
    case CommandLine::Task::Show:
        return askRunningInstance(instance, InstanceCommand::Show);
    case CommandLine::Task::Pause:
        return askRunningInstance(instance, InstanceCommand::Pause);
    case CommandLine::Task::Resume:
        return askRunningInstance(instance, InstanceCommand::Resume);
    case CommandLine::Task::Quit:
        return askRunningInstance(instance, InstanceCommand::Quit);
    case CommandLine::Task::Export:
        return exportPatrons(line.file.toStdString(), instance, patronFile);
    case CommandLine::Task::Error:
        tell(ConsoleStream::Error, "quillstorm: " + line.text.toStdString() + " (quillstorm --help)");
        return 2;
    }
    return 0;
}

CommandLineOutcome RunCommandLineTask(int argc, char* argv[], InstanceChannel& instance, Autostart& autostart,
                                      ShellExtensionSwitch& extension) {
    // A plain start leaves the arguments to the application object of the desktop.
    if (argc < 2) {
        return {};
    }
    const QCoreApplication core(argc, argv);
    QTranslator qtFrench;
    if (qtFrench.load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(&qtFrench);
    }
    const CommandLine line = ParseCommandLine(QCoreApplication::arguments());
    if (line.task == CommandLine::Task::Run) {
        return {std::nullopt, line.verbose, line.openOptions, line.file.toStdString()};
    }
    return {CarryOut(line, QCoreApplication::applicationFilePath(), instance, autostart, extension, PatronFileInUse())};
}

} // namespace qs::app
