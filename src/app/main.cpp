// The composition root: checks for an X11 desktop, builds the main window with its services
// and makes every way out (exit button, signal, end of the session) go through its unload.
#include "Autostart.h"
#include "CommandLine.h"
#include "InstallLayout.h"

#include "core/actions/ActionDispatcher.h"
#include "core/library/PatronFile.h"
#include "platform/FileStore.h"
#include "platform/QuitSignals.h"
#include "platform/freedesktop/DesktopShell.h"
#include "platform/x11/X11Desktop.h"
#include "platform/x11/X11HookLibrary.h"
#include "platform/x11/X11KeySender.h"
#include "platform/x11/XServer.h"
#include "ui/common/QtDialogs.h"
#include "ui/common/SystemClock.h"
#include "ui/editor/Actions.h"
#include "ui/effects/HelpScroller.h"
#include "ui/effects/MosaicAnimator.h"
#include "ui/mainwindow/QS.h"
#include "ui/shell/Cls_Systray.h"
#include "ui/shell/MainWindowDrag.h"
#include "ui/shell/Menu.h"
#include "ui/shell/WindowAnimation.h"

#include <QApplication>
#include <QDBusConnection>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QLockFile>
#include <QMenu>
#include <QSessionManager>
#include <QTimer>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

int main(int argc, char* argv[]) {
    QCoreApplication::setApplicationName(QStringLiteral("quillstorm"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QS_VERSION));
    if (const std::optional<int> done = qs::app::RunCommandLineTask(argc, argv)) {
        return *done;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    if (qgetenv("QT_QPA_PLATFORM") == "xcb" && !qs::x11::XServerReachable()) {
        std::fprintf(stderr,
                     "Quillstorm: aucun serveur X joignable (DISPLAY=%s). Quillstorm a besoin d'un "
                     "bureau X11.\n",
                     std::getenv("DISPLAY") != nullptr ? std::getenv("DISPLAY") : "");
        return 1;
    }
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QString::fromLatin1(qs::app::kApplicationId));
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        std::fprintf(stderr,
                     "Quillstorm: la plate-forme Qt \"%s\" n'est pas prise en charge; Quillstorm a besoin "
                     "d'un bureau X11 (plate-forme xcb).\n",
                     qPrintable(QGuiApplication::platformName()));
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
    qs::x11::X11HookLibrary hook(layout.captureLibrary);
    const QByteArray fileOverride = qgetenv("QS_PATRON_FILE");
    const std::filesystem::path patronFile =
        fileOverride.isEmpty() ? qs::PatronFilePath("quillstorm") : std::filesystem::path(fileOverride.toStdString());

    // Two programs over one patron file would undo each other's saves when they end.
    // A folder that cannot be made is told here; the program still runs, and every rewrite of the
    // patron file will say why it failed.
    if (const qs::Result folder = qs::EnsurePrivateFolder(patronFile.parent_path()); !folder) {
        dialogs.messageBox("Les patrons ne pourront pas être enregistrés : " + folder.message(),
                           "QS Erreur:", qs::mb::kOkError);
    }
    QLockFile instance(QString::fromStdString(patronFile.string() + ".lock"));
    instance.setStaleLockTime(0);
    if (!instance.tryLock(0) && instance.error() == QLockFile::LockFailedError) {
        dialogs.messageBox("Quillstorm est déjà lancé pour ce fichier de patrons:\r\n" + patronFile.string(),
                           "QS Erreur:", qs::mb::kOkError);
        return 1;
    }

    // The windows, the tray and the effects refer to each other; the main window is built first
    // and everything it calls out to is reached through these, filled right after it.
    std::unique_ptr<qs::ui::Cls_Systray> systray;
    std::unique_ptr<qs::ui::Menu> menu;
    std::unique_ptr<qs::ui::Actions> actions;
    std::unique_ptr<qs::ui::HelpScroller> help;
    std::unique_ptr<qs::ui::MosaicAnimator> mosaic;
    std::unique_ptr<qs::ActionDispatcher> dispatcher;
    qs::x11::X11Desktop desktop;
    qs::x11::X11KeySender keys;
    qs::freedesktop::DesktopShell desktopShell(QDBusConnection::systemBus());
    bool trayShown = false;
    // The start-up fade-out follows the fade-in instead of cutting it short.
    bool hideAfterShow = false;
    bool showing = false;

    qs::ui::QsServices services{hook, dialogs, clock, patronFile, layout.fontFolder, {}, {}};
    services.runAction = [&dispatcher](const std::string& action, const qs::Patron* patron) {
        dispatcher->RunAction(action, patron);
    };
    services.endProgram = [] {
        // Lets the closing fade finish before the event loop ends.
        QTimer::singleShot(qs::ui::kHideMs + 50, qApp, &QCoreApplication::quit);
    };

    qs::ui::QsEffectSeams effects;
    effects.startHelp = [&help](qs::ui::QS&, std::function<void()> whenLoopEnds) {
        // Only the first pause or stop of this start ends the click's loop.
        QObject::connect(help.get(), &qs::ui::HelpScroller::loopEnded, help.get(), std::move(whenLoopEnds),
                         Qt::SingleShotConnection);
        help->start();
    };
    effects.stopHelp = [&help](qs::ui::QS&) { help->stop(); };
    effects.resetHelpLine = [&help] { help->resetLineIndex(); };
    effects.clickHelp = [&help] { help->click(); };
    effects.startAbout = [&mosaic](qs::ui::QS&) { mosaic->start(); };
    effects.stopAbout = [&mosaic](qs::ui::QS&) { mosaic->stop(); };

    qs::ui::QsShellSeams shell;
    shell.createTrayIcon = [&](qs::ui::QS& w, const QString& tip) { trayShown = systray->CreateIcon(w, tip); };
    shell.deleteTrayIcon = [&systray] { systray->DeleteIcon(); };
    shell.setTrayIcon = [&systray](qs::ui::QS& w) { systray->Icon(w); };
    shell.isPaused = [&menu] { return menu->pauseChecked(); };
    shell.captureResumed = [&menu] { menu->captureResumed(); };
    shell.popupTrayMenu = [&menu](QPoint at) { menu->mnuMenu().popup(at); };
    shell.showAnimated = [&](qs::ui::QS& w, int durationMs) {
        auto duration = static_cast<std::int16_t>(durationMs);
        showing = true;
        qs::ui::Qs_AnimateWindow_Voir(
            w, duration, [&w] { w.update(); },
            [&] {
                showing = false;
                if (hideAfterShow) {
                    hideAfterShow = false;
                    qs::ui::Qs_AnimateWindow_Cacher(w);
                }
            });
    };
    shell.hideAnimated = [&](qs::ui::QS& w) {
        // Only the start-up's fade-out waits for the fade-in; an unload during it cuts the
        // fade-in short and gets its closing fade before the program ends.
        if (showing && qs::ui::isFading(w) && !w.isLoaded()) {
            // Without a notification area the window is the only way back: it stays shown.
            hideAfterShow = trayShown;
            return;
        }
        // This fade-out replaces the pending one.
        hideAfterShow = false;
        qs::ui::Qs_AnimateWindow_Cacher(w);
    };
    shell.hideBlend = [](qs::ui::QS& w, int) { qs::ui::Qs_AnimateWindow_Cacher(w); };
    shell.openActionsWindow = [&actions] { actions->open(); };
    shell.isActionsWindowVisible = [&actions] { return actions->isLoaded() && actions->isVisible(); };
    shell.closeActionsWindow = [&actions] { actions->Unload(); };
    shell.dragMainWindow = [](qs::ui::QS& w, QPointF pointer) {
        qs::ui::DragMainWindowOnScreen(w, w.pressPosition(), pointer);
    };

    qs::ui::QS window(services, shell, effects);
    dialogs.setParent(&window);
    systray = std::make_unique<qs::ui::Cls_Systray>(&dialogs);
    menu = std::make_unique<qs::ui::Menu>(window, hook, dialogs);
    menu->attach(*systray);
    actions = std::make_unique<qs::ui::Actions>(window, hook, dialogs);
    help = std::make_unique<qs::ui::HelpScroller>(*window.Pictxt, clock);
    mosaic = std::make_unique<qs::ui::MosaicAnimator>(*window.Pictxt);
    dispatcher = std::make_unique<qs::ActionDispatcher>(
        desktop, keys, desktopShell,
        qs::ActionDispatcher::Callbacks{[&window] { window.showMainWindow(); },
                                        [&window](const std::string& m) { window.report(m); }});
    dispatcher->setMainWindow(window.winId());
    desktop.setOwnWindows({window.winId(), actions->winId()});

    unloadOnQuitSignals(window, [&window] { window.Form_UnloadForced(); });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window,
                     [&window](QSessionManager&) { window.WritePatronFile(); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &window, [&window] {
        if (!window.isUnloaded()) {
            window.Form_UnloadForced();
        }
    });

    // Desktop tests follow the status line through this file (one line per change).
    const QString statusLog = qEnvironmentVariable("QS_STATUS_LOG");
    if (!statusLog.isEmpty()) {
        QObject::connect(&window, &qs::ui::QS::statusChanged, &window, [statusLog](const QString& text) {
            QFile f(statusLog);
            if (f.open(QIODevice::Append | QIODevice::Text)) {
                QString line = text;
                f.write(line.replace(QLatin1Char('\n'), QLatin1String(" / ")).toUtf8() + "\n");
            }
        });
    }

    window.Form_Load();
    return QApplication::exec();
}
