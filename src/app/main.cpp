// The composition root: checks for the desktop the platform back-end serves, builds the windows
// and their collaborators, connects them, and makes every way out (exit button, signal, end of
// the session) go through the main window's unload.
#include "CommandLine.h"
#include "Diagnostics.h"
#include "InstallLayout.h"
#include "KernelCaptureSwitch.h"
#include "OptionsWiring.h"
#include "PatronFileLock.h"
#include "StatusLog.h"

#include "core/actions/ActionDispatcher.h"
#include "core/library/PatronFile.h"
#include "platform/ApplicationId.h"
#include "platform/Autostart.h"
#include "platform/ConsoleText.h"
#include "platform/FileStore.h"
#include "platform/InstanceChannel.h"
#include "platform/NativeServices.h"
#include "platform/OptionsDesktop.h"
#include "platform/PathText.h"
#include "platform/QuitSignals.h"
#include "ui/common/QtDialogs.h"
#include "ui/common/SystemClock.h"
#include "ui/common/TextTypist.h"
#include "ui/dialogs/ShellDialogWindows.h"
#include "ui/editor/ActionsOnDemand.h"
#include "ui/effects/HelpScroller.h"
#include "ui/effects/MosaicAnimator.h"
#include "ui/mainwindow/QS.h"
#include "ui/shell/Cls_Systray.h"
#include "ui/shell/MainWindowFades.h"
#include "ui/shell/Menu.h"
#include "ui/shell/WindowAnimation.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QSessionManager>
#include <QTimer>
#include <QTranslator>
#include <QWindow>

#include <memory>
#include <optional>

int main(int argc, char* argv[]) {
    QCoreApplication::setApplicationName(QStringLiteral("quillstorm"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QS_VERSION));
    const std::unique_ptr<qs::InstanceChannel> instanceChannel = qs::MakeInstanceChannel();
    const std::unique_ptr<qs::Autostart> autostart = qs::MakeAutostart();
    const std::unique_ptr<qs::ShellExtensionSwitch> extensionSwitch = qs::MakeShellExtensionSwitch();
    const qs::app::CommandLineOutcome commandLine =
        qs::app::RunCommandLineTask(argc, argv, *instanceChannel, *autostart, *extensionSwitch);
    if (commandLine.exitCode) {
        return *commandLine.exitCode;
    }
    if (const qs::Result desktop = qs::PrepareNativeDesktop(); !desktop) {
        qs::WriteConsoleText(qs::ConsoleStream::Error, "quillstorm: " + desktop.message() + '\n');
        return 1;
    }
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QString::fromLatin1(qs::kApplicationId));
    if (const qs::Result desktop = qs::CheckNativeDesktop(); !desktop) {
        qs::WriteConsoleText(qs::ConsoleStream::Error, "quillstorm: " + desktop.message() + '\n');
        return 1;
    }
    // The window spends most of its life hidden, and message boxes come and go.
    QApplication::setQuitOnLastWindowClosed(false);

    const qs::app::Diagnostics diagnostics(commandLine.verbose);
    qs::ui::QtDialogs shownDialogs;
    qs::app::ReportingDialogs dialogs(shownDialogs, diagnostics);
    qs::ui::SystemClock clock;
    const qs::app::InstallLayout layout = qs::app::FindInstallLayout(QCoreApplication::applicationDirPath());
    // The shut-down and Run dialogs outlive the shell that shows them.
    qs::ui::ShellDialogWindows shellDialogs;
    const std::unique_ptr<qs::NativeServices> native =
        qs::MakeNativeServices(qs::PathFromText(layout.captureLibrary.toStdString()), shellDialogs);
    // Where the system has a capture below the compositor, the options choose between the two.
    std::optional<qs::app::KernelCaptureSwitch> captureSwitch;
    qs::HookLibrary* const kernelCapture = native->kernelCapture();
    qs::app::TracingHookLibrary hook(
        kernelCapture != nullptr ? captureSwitch.emplace(native->hook(), *kernelCapture) : native->hook(), diagnostics);
    const bool fileOverride = !qEnvironmentVariable("QS_PATRON_FILE").isEmpty();
    const std::filesystem::path patronFile = qs::app::PatronFileInUse();
    // A second start brings the running program's window up, as its "Voir" does, or with
    // --options its options window, and ends. Without a session bus the lock on the patron file
    // still refuses a second program. The French translation comes first: the boxes of the old
    // file's take-over and of the lock have Qt's stock buttons.
    QTranslator qtFrench;
    std::optional<PatronFileLock> instance;
    const auto secondStartEnds = [&]() -> std::optional<int> {
        if (qtFrench.load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            QApplication::installTranslator(&qtFrench);
        }
        if (!commandLine.importFile.empty()) {
            if (instanceChannel->call(qs::InstanceCommand::Import, commandLine.importFile)) {
                qs::WriteConsoleText(qs::ConsoleStream::Output, "Quillstorm déjà lancé importe " +
                                                                    commandLine.importFile +
                                                                    " : il dit le résultat dans sa fenêtre.\n");
                return 0;
            }
        } else if (instanceChannel->call(commandLine.openOptions ? qs::InstanceCommand::Options
                                                                 : qs::InstanceCommand::Show)) {
            return 0;
        }
        if (!fileOverride) {
            if (const qs::Result adopted =
                    qs::AdoptOldPatronFile(patronFile, qs::OldSettingsFile(patronFile.filename()));
                !adopted) {
                dialogs.messageBox("Les patrons d'avant ne sont pas repris : " + adopted.message(),
                                   "QS Erreur:", qs::mb::kOkError);
            }
        }
        // A start over the same file on another screen may hold a grab there already: it lets go
        // of it before its box.
        instance.emplace(patronFile, dialogs, [&hook] { hook.EndHook(); });
        return instance->held() ? std::nullopt : std::optional<int>(1);
    };
    // Where the capture refuses a second start itself, the grab comes before anything else of the
    // start, asking the running program and locking the file included; elsewhere every start's
    // capture would act, so a second start ends before it captures.
    const bool captureFirst = native->captureRefusesSecondStart();
    if (!captureFirst) {
        if (const std::optional<int> ended = secondStartEnds()) {
            return *ended;
        }
    }

    // The main window comes first: the tray menu, the Actions window, the panels' effects and the
    // fades are built on it, and it takes them in one step before it loads.
    // It takes the button grab first: a stroke drawn while the rest is built waits for the file.
    qs::ui::QS window(qs::ui::QsServices{hook, dialogs, clock, patronFile, layout.fontFolder, true,
                                         [&native](qs::ScreenPoint p, const std::vector<std::string>& names) {
                                             return native->desktop().applicationAmong(p, names);
                                         },
                                         qs::StateFolder()});
    if (captureFirst) {
        if (const std::optional<int> ended = secondStartEnds()) {
            return *ended;
        }
    }
    shownDialogs.setParent(&window);
    shownDialogs.setAccent([&window] { return window.themeColour(); });
    shellDialogs.setAccent([&window] { return window.themeColour(); });
    qs::ui::Cls_Systray systray(clock, &dialogs);
    qs::ui::Menu menu(window, hook, dialogs, clock);
    menu.attach(systray);
    // A Status Notifier host shows the menu itself on a right click; one may come up at any time.
    systray.setHosts(native->trayHosts());
    systray.setContextMenu(&menu.mnuMenu());
    // "Choisir une fenêtre…" of the actions per application names windows as the options do.
    const std::unique_ptr<qs::WindowClassPicker> actionsPicker = qs::MakeWindowClassPicker();
    // A text is not typed into the Actions window either, while there is one.
    qs::ui::ActionsOnDemand actions(window, hook, actionsPicker.get(), [&native, &window](QWidget* built) {
        native->setOwnWindows(built != nullptr ? std::vector<qs::WindowId>{window.winId(), built->winId()}
                                               : std::vector<qs::WindowId>{window.winId()});
    });
    qs::ui::HelpScroller help(window.effectsPanel(), clock);
    qs::ui::MosaicAnimator mosaic(window.effectsPanel());
    // Without a notification area a hidden window could not be brought back: it is minimised.
    qs::ui::MainWindowFades fades(window, [&systray] { return systray.isShown() && systray.docked(); });
    // A notification area that comes up after the program (at login) gets the icon, and the window
    // kept shown for lack of it goes there as the start-up would have taken it.
    QObject::connect(&systray, &qs::ui::Cls_Systray::trayAppeared, &window, [&window, &fades] {
        if (window.isVisible() && !window.isUnloaded()) {
            fades.fadeOut();
        }
    });
    window.attach({systray, menu, fades, help, mosaic, actions});

    // A "T:" text is typed from the event loop, a chunk at a time; a new stroke or Escape stops it.
    qs::ui::TextTypist typist(native->keys(), &native->escapeWatch());
    QObject::connect(&window, &qs::ui::QS::strokeNoticed, &typist, &qs::ui::TextTypist::cancel);
    // The rest of a text never goes into our own windows (a click on one of them while it is typed).
    typist.stopWhen([&native] { return native->desktop().ownWindowHasKeys(); },
                    [&window] { window.report("Texte arrêté : il ne se tape pas dans une fenêtre de Quillstorm."); });
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, &typist, [&typist](QWindow* focus) {
        if (focus != nullptr) {
            typist.focusMoved();
        }
    });
    qs::ActionDispatcher dispatcher(native->desktop(), native->keys(), native->shell(),
                                    qs::ActionDispatcher::Callbacks{[&window] { window.showMainWindow(); },
                                                                    [&window, &diagnostics](const std::string& m) {
                                                                        diagnostics.error(m);
                                                                        window.report(m, qs::ui::StatusKind::Failure);
                                                                    },
                                                                    [&typist](std::vector<qs::KeyStroke> strokes) {
                                                                        typist.type(std::move(strokes));
                                                                    },
                                                                    qs::app::ActionWindowsLog(diagnostics)});
    dispatcher.setMainWindow(window.winId());
    native->setOwnWindows({window.winId()});
    QObject::connect(&window, &qs::ui::QS::actionRecognised, &window,
                     [&dispatcher, &diagnostics](const std::string& action, const qs::Patron* patron,
                                                 const std::string& application) {
                         dispatcher.RunAction(action, patron);
                         const std::string named =
                             application.empty() ? "action : " + action : "action pour " + application + " : " + action;
                         diagnostics.notice(
                             dispatcher.ranLast() ? named : named + " (non exécutée : le geste finit sur Quillstorm)");
                     });
    // A stroke drawn as soon as the grab holds gets its action now rather than after the font,
    // the tray icon, the colours and the start-up fade, which Form_Load still does in their
    // order: the table and the list are ready before the window is first shown, and the
    // notices already waiting on Qt's connection are taken (reading one posts it; the second
    // call makes sure it is delivered here).
    window.loadPatronsEarly();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QCoreApplication::sendPostedEvents();
    // The closing fade finishes before the event loop ends.
    QObject::connect(&window, &qs::ui::QS::unattendedFailure, &window,
                     [&diagnostics](const std::string& message) { diagnostics.error(message); });
    QObject::connect(&window, &qs::ui::QS::unloaded, &app, [&window, &instanceChannel] {
        // A command of another start that comes during the closing fade is refused, not lost.
        instanceChannel->withdraw();
        QTimer::singleShot(qs::ui::kHideMs + 50, qApp, [&window] {
            // A box still open (the program was asked to end while it waited) gets its safe
            // answer: before the event loop runs, ending it would not end the box's own loop.
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QDialog*>(top);
                if (box != nullptr && box->isVisible() && box->isModal()) {
                    box->reject();
                }
            }
            // Not quit(): that first asks every shown window to close, and the main window
            // kept on screen without a notification area would refuse.
            QCoreApplication::exit(window.exitCode());
        });
    });

    unloadOnQuitSignals(window, [&window] { window.Form_UnloadForced(); });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window,
                     [&window](QSessionManager&) { window.WritePatronFile(); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &window, [&window] {
        if (!window.isUnloaded()) {
            window.Form_UnloadForced();
        }
    });
    logStatusChanges(window, qEnvironmentVariable("QS_STATUS_LOG"));
    OptionsWiring options(window, menu, hook, dialogs, patronFile,
                          {kernelCapture != nullptr, native->desktopCaptureBlind()});

    // The command line of another start reaches the program here: the tray menu's own paths.
    const qs::Result published =
        instanceChannel->publish([&menu, &options, &window](qs::InstanceCommand command, const std::string& file) {
            switch (command) {
            case qs::InstanceCommand::Show:
                menu.mnuVoir_Click();
                break;
            case qs::InstanceCommand::Pause:
            case qs::InstanceCommand::Resume:
                if (menu.pauseChecked() != (command == qs::InstanceCommand::Pause)) {
                    menu.mnuPause()->trigger();
                }
                break;
            case qs::InstanceCommand::Quit:
                menu.mnuExit_Click();
                break;
            case qs::InstanceCommand::Options:
                options.openOptionsWindow();
                break;
            case qs::InstanceCommand::Import:
                // Shown, so that the user sees what was added and what was left out.
                menu.mnuVoir_Click();
                window.importPatronsFrom(file);
                break;
            case qs::InstanceCommand::Export:
                window.exportPatronsTo(file);
                break;
            }
        });
    if (!published) {
        diagnostics.error(published.message());
    }

    window.Form_Load();
    // A request to end the program during a box of the start-up has been carried out already.
    if (window.isUnloaded()) {
        return window.exitCode();
    }
    // The capture below the compositor sees every window: a desktop blind to them is no news then
    // (what it cannot do without GNOME Shell's extension still is).
    if (const std::string notice = qs::NativeSessionNotice(captureSwitch && captureSwitch->kernelInUse());
        !notice.empty()) {
        diagnostics.error(notice);
        window.report(notice);
    }
    if (commandLine.openOptions) {
        options.openOptionsWindow();
    }
    if (!commandLine.importFile.empty()) {
        menu.mnuVoir_Click();
        window.importPatronsFrom(commandLine.importFile);
    }
    return QApplication::exec();
}
