// A stand-in main window with the real tray icon, tray menu, fades and Actions window, for
// desktop tests. Every effect is reported on stdout, one line each.
//
//   qs_shell_probe tray     fades in, fades out, lives in the tray; Escape on the window hides it
//   qs_shell_probe actions  opens the Actions window over the stand-in with a list of patrons
#include "../../ui/editor/FakeActionsHost.h"

#include "platform/fake/ScriptedHookLibrary.h"
#include "platform/Dialogs.h"
#include "ui/editor/Actions.h"
#include "ui/library/StateIcons.h"
#include "ui/common/SystemClock.h"
#include "ui/shell/Cls_Systray.h"
#include "ui/shell/Menu.h"
#include "ui/shell/TrayHost.h"
#include "ui/shell/WindowAnimation.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTimer>

#include <iostream>

namespace {

void say(const QString& line) {
    std::cout << line.toStdString() << std::endl;
}

class AnsweringDialogs final : public qs::Dialogs {
public:
    int messageBox(const std::string& text, const std::string&, int) override {
        say(QStringLiteral("message: ") + QString::fromStdString(text));
        return qs::mb::kOk;
    }
    std::string inputBox(const std::string&, const std::string&, const std::string&) override { return {}; }
    std::int32_t chooseColour(std::int32_t initial) override { return initial; }
};

class StandInMain final : public QWidget, public qs::ui::TrayHost {
public:
    StandInMain() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
        setObjectName(QStringLiteral("QS"));
        setWindowTitle(QStringLiteral("Quillstorm"));
        setGeometry(200, 150, 333, 300);
        setStyleSheet(QStringLiteral("background: black; color: rgb(0,255,0);"));
        auto* label = new QLabel(QStringLiteral("Fenêtre principale (remplaçante)"), this);
        label->setGeometry(10, 10, 310, 20);
        setWindowIcon(QIcon(qs::ui::paintStateIcon(qs::ui::StateIcon::On, 32)));
    }

    bool isMainWindowVisible() const override { return isVisible(); }
    void showMainWindow() override {
        say(QStringLiteral("show"));
        std::int16_t duration = 0;
        qs::ui::Qs_AnimateWindow_Voir(*this, duration, {}, [] { say(QStringLiteral("shown")); });
    }
    void showCaptureIcon(bool running) override {
        setWindowIcon(QIcon(qs::ui::paintStateIcon(running ? qs::ui::StateIcon::On : qs::ui::StateIcon::Off, 32)));
        systray->Icon(*this);
        say(running ? QStringLiteral("icon On") : QStringLiteral("icon Off"));
    }
    std::int32_t themeColour() const override { return 65280; }
    void setThemeColour(std::int32_t) override {}
    void coloriser(std::int32_t) override {}
    void FillThumbnailList() override {}
    void unloadActions() override { say(QStringLiteral("unload Actions")); }
    void unloadMainWindow() override {
        say(QStringLiteral("unload QS"));
        qs::ui::Qs_AnimateWindow_Cacher(*this, [this] {
            systray->DeleteIcon();
            say(QStringLiteral("icon deleted"));
            QTimer::singleShot(300, qApp, &QApplication::quit);
        });
    }

    qs::ui::Cls_Systray* systray = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape) {
            qs::ui::Qs_AnimateWindow_Cacher(*this, [] { say(QStringLiteral("hidden")); });
        }
    }
};

class ProbeActionsHost final : public qs::test::FakeActionsHost {
public:
    explicit ProbeActionsHost(QWidget& main) : m_main(main) {}
    QRect mainWindowGeometry() const override { return m_main.frameGeometry(); }
    void showCaptureIcon(bool running) override {
        say(running ? QStringLiteral("icon On") : QStringLiteral("icon Off"));
    }

private:
    QWidget& m_main;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("tray");
    AnsweringDialogs dialogs;
    qs::ScriptedHookLibrary hook;
    StandInMain main;
    qs::ui::SystemClock clock;
    qs::ui::Cls_Systray systray(clock, &dialogs);
    main.systray = &systray;

    if (mode == QStringLiteral("actions")) {
        ProbeActionsHost host(main);
        host.theme = 65280;
        host.addPatron(QStringLiteral("CARRE"), QStringLiteral("C:Agrandir"));
        host.addPatron(QStringLiteral("ROND"), QStringLiteral("T:bonjour"));
        host.list.selected = 1;
        main.show();
        qs::ui::Actions actions(host, hook, dialogs);
        // Opened a moment later, as a double-click in the list would.
        QTimer::singleShot(500, [&] {
            actions.open();
            actions.lblCom_MouseDown(1, Qt::LeftButton);
        });
        QTimer::singleShot(2000, [&] { say(QStringLiteral("actions ready %1").arg(actions.winId())); });
        return QApplication::exec();
    }

    qs::ui::Menu menu(main, hook, dialogs, clock);
    menu.attach(systray);
    QObject::connect(&menu.mnuMenu(), &QMenu::aboutToShow, [] { say(QStringLiteral("menu open")); });
    QObject::connect(&systray, &qs::ui::Cls_Systray::notified, [](QSystemTrayIcon::ActivationReason r) {
        say(QStringLiteral("tray report %1").arg(static_cast<int>(r)));
    });
    QObject::connect(menu.mnuPause(), &QAction::triggered, [&](bool checked) {
        say(QStringLiteral("pause %1 hook %2").arg(checked).arg(QString::fromStdString(hook.transcript())));
    });
    if (!systray.CreateIcon(main, QStringLiteral("Quillstorm"))) {
        say(QStringLiteral("no tray"));
    }
    std::int16_t duration = 1000;
    qs::ui::Qs_AnimateWindow_Voir(main, duration, {}, [&] {
        say(QStringLiteral("shown"));
        qs::ui::Qs_AnimateWindow_Cacher(main, [] { say(QStringLiteral("hidden")); });
    });
    say(QStringLiteral("main %1").arg(main.winId()));
    return QApplication::exec();
}
