// The composition root: checks for an X11 desktop, builds the main window with its services
// and makes every way out (exit button, signal, end of the session) go through its unload.
#include "core/library/PatronFile.h"
#include "ui/common/QtDialogs.h"
#include "ui/capture/X11HookLibrary.h"
#include "ui/common/SystemClock.h"
#include "ui/effects/Fade.h"
#include "ui/mainwindow/QS.h"

#include <QApplication>
#include <QFile>
#include <QLockFile>
#include <QSessionManager>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <X11/Xlib.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_signalPipe[2] = {-1, -1};

void onSignal(int) {
    const char c = 1;
    // Only async-signal-safe work here: the event loop does the rest.
    [[maybe_unused]] const auto n = ::write(g_signalPipe[0], &c, 1);
}

bool xServerReachable() {
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) {
        return false;
    }
    XCloseDisplay(d);
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    if (qgetenv("QT_QPA_PLATFORM") == "xcb" && !xServerReachable()) {
        std::fprintf(stderr,
                     "Quillstorm: aucun serveur X joignable (DISPLAY=%s). Quillstorm a besoin d'un "
                     "bureau X11.\n",
                     std::getenv("DISPLAY") != nullptr ? std::getenv("DISPLAY") : "");
        return 1;
    }
    QApplication app(argc, argv);
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        std::fprintf(stderr,
                     "Quillstorm: la plate-forme Qt \"%s\" n'est pas prise en charge; Quillstorm a besoin "
                     "d'un bureau X11 (plate-forme xcb).\n",
                     qPrintable(QGuiApplication::platformName()));
        return 1;
    }
    // The window spends most of its life hidden, and message boxes come and go.
    QApplication::setQuitOnLastWindowClosed(false);

    qs::ui::QtDialogs dialogs;
    qs::ui::SystemClock clock;
    qs::ui::X11HookLibrary hook;
    const QByteArray fileOverride = qgetenv("QS_PATRON_FILE");
    const std::filesystem::path patronFile =
        fileOverride.isEmpty() ? qs::PatronFilePath("quillstorm") : std::filesystem::path(fileOverride.toStdString());

    // Two programs over one patron file would undo each other's saves when they end.
    std::error_code ec;
    std::filesystem::create_directories(patronFile.parent_path(), ec);
    QLockFile instance(QString::fromStdString(patronFile.string() + ".lock"));
    instance.setStaleLockTime(0);
    if (!instance.tryLock(0)) {
        dialogs.messageBox("Quillstorm est déjà lancé pour ce fichier de patrons:\r\n" + patronFile.string(),
                           "QS Erreur:", qs::mb::kOkError);
        return 1;
    }

    qs::ui::QsServices services{hook, dialogs, clock, patronFile, QCoreApplication::applicationDirPath(), {}, {}};
    qs::ui::QsEffectSeams effects;
    effects.fadeBar = [](qs::ui::PictureBox& bar, std::int32_t& colour) {
        qs::ui::FadeColour(bar, colour, true, false, false);
    };
    // No notification-area icon is plugged in yet: the start-up fade-out is skipped, or the
    // window could not come back. Every later hide is a plain hide.
    bool started = false;
    qs::ui::QsShellSeams shell;
    shell.hideAnimated = [&started](qs::ui::QS& w) {
        if (started) {
            w.hide();
        }
    };
    qs::ui::QS window(services, shell, effects);
    dialogs.setParent(&window);

    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) == 0) {
        auto* notifier = new QSocketNotifier(g_signalPipe[1], QSocketNotifier::Read, &app);
        QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window] {
            char c = 0;
            [[maybe_unused]] const auto n = ::read(g_signalPipe[1], &c, 1);
            window.Form_UnloadForced();
        });
        struct sigaction sa {};
        sa.sa_handler = onSignal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART;
        sigaction(SIGTERM, &sa, nullptr);
        sigaction(SIGINT, &sa, nullptr);
    }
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
    started = true;
    return QApplication::exec();
}
