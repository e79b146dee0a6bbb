// The composition root: checks for the desktop the platform back-end serves, builds the windows
// and their collaborators, connects them, and makes every way out (exit button, signal, end of
// the session) go through the main window's unload.
#include "Autostart.h"
#include "CommandLine.h"
#include "InstallLayout.h"
#include "OptionsWiring.h"
#include "PatronFileLock.h"
#include "StatusLog.h"

#include "core/actions/ActionDispatcher.h"
#include "core/library/PatronFile.h"
#include "platform/NativeServices.h"
#include "platform/QuitSignals.h"
#include "ui/common/QtDialogs.h"
#include "ui/common/SystemClock.h"
#include "ui/editor/Actions.h"
#include "ui/effects/HelpScroller.h"
#include "ui/effects/MosaicAnimator.h"
#include "ui/mainwindow/QS.h"
#include "ui/shell/Cls_Systray.h"
#include "ui/shell/MainWindowFades.h"
#include "ui/shell/Menu.h"
#include "ui/shell/WindowAnimation.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QSessionManager>
#include <QTimer>
#include <QTranslator>

#include <cstdio>
#include <memory>
#include <optional>

int main(int argc, char* argv[]) {
    QCoreApplication::setApplicationName(QStringLiteral("quillstorm"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QS_VERSION));
    const qs::app::CommandLineOutcome commandLine = qs::app::RunCommandLineTask(argc, argv);
    if (commandLine.exitCode) {
        return *commandLine.exitCode;
    }
    if (const qs::Result desktop = qs::PrepareNativeDesktop(); !desktop) {
        std::fprintf(stderr, "Quillstorm: %s\n", desktop.message().c_str());
        return 1;
    }
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QString::fromLatin1(qs::app::kApplicationId));
    if (const qs::Result desktop = qs::CheckNativeDesktop(); !desktop) {
        std::fprintf(stderr, "Quillstorm: %s\n", desktop.message().c_str());
        return 1;
    }
    // The interface is French throughout, including the stock buttons of Qt's own dialogs.
    QTranslator qtFrench;
    if (qtFrench.load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&qtFrench);
    }
    // The window spends most of its life hidden, and message boxes come and go.
    QApplication::setQuitOnLastWindowClosed(false);

    qs::ui::QtDialogs dialogs;
    qs::ui::SystemClock clock;
    const qs::app::InstallLayout layout = qs::app::FindInstallLayout(QCoreApplication::applicationDirPath());
    const std::unique_ptr<qs::NativeServices> native =
        qs::MakeNativeServices(std::filesystem::path(layout.captureLibrary.toStdString()));
    qs::HookLibrary& hook = native->hook();
    const QByteArray fileOverride = qgetenv("QS_PATRON_FILE");
    const std::filesystem::path patronFile =
        fileOverride.isEmpty() ? qs::PatronFilePath("quillstorm") : std::filesystem::path(fileOverride.toStdString());
    const PatronFileLock instance(patronFile, dialogs);
    if (!instance.held()) {
        return 1;
    }

    // The main window comes first: the tray menu, the Actions window, the panels' effects and the
    // fades are built on it, and it takes them in one step before it loads.
    qs::ui::QS window(qs::ui::QsServices{hook, dialogs, clock, patronFile, layout.fontFolder});
    dialogs.setParent(&window);
    qs::ui::Cls_Systray systray(&dialogs);
    qs::ui::Menu menu(window, hook, dialogs);
    menu.attach(systray);
    // The Actions window asks its own questions: their boxes stand over it, not over the main window.
    qs::ui::QtDialogs actionsDialogs;
    qs::ui::Actions actions(window, hook, actionsDialogs);
    actionsDialogs.setParent(&actions);
    qs::ui::HelpScroller help(window.effectsPanel(), clock);
    qs::ui::MosaicAnimator mosaic(window.effectsPanel());
    qs::ui::MainWindowFades fades(window);
    window.attach({systray, menu, fades, help, mosaic, actions});

    qs::ActionDispatcher dispatcher(native->desktop(), native->keys(), native->shell(),
                                    qs::ActionDispatcher::Callbacks{[&window] { window.showMainWindow(); },
                                                                    [&window](const std::string& m) {
                                                                        window.report(m, qs::ui::StatusKind::Failure);
                                                                    }});
    dispatcher.setMainWindow(window.winId());
    native->setOwnWindows({window.winId(), actions.winId()});
    QObject::connect(
        &window, &qs::ui::QS::actionRecognised, &window,
        [&dispatcher](const std::string& action, const qs::Patron* patron) { dispatcher.RunAction(action, patron); });
    // The closing fade finishes before the event loop ends.
    QObject::connect(&window, &qs::ui::QS::unloaded, &app,
                     [] { QTimer::singleShot(qs::ui::kHideMs + 50, qApp, &QCoreApplication::quit); });

    unloadOnQuitSignals(window, [&window] { window.Form_UnloadForced(); });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window,
                     [&window](QSessionManager&) { window.WritePatronFile(); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &window, [&window] {
        if (!window.isUnloaded()) {
            window.Form_UnloadForced();
        }
    });
    logStatusChanges(window, qEnvironmentVariable("QS_STATUS_LOG"));
    OptionsWiring options(window, menu, dialogs, patronFile);

    window.Form_Load();
    if (qs::app::ParseCommandLine(QCoreApplication::arguments()).openOptions) {
        options.openOptionsWindow();
    }
    return QApplication::exec();
}
