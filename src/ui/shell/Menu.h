#pragma once

#include "ui/mainwindow/QsSeams.h"

#include <QObject>
#include <QPoint>

#include <memory>

class QAction;
class QMenu;
class QStyle;

namespace qs {
class Clock;
class ClockTimer;
class Dialogs;
class HookLibrary;
} // namespace qs

namespace qs::ui {

class Cls_Systray;
class TrayHost;

// The holder of the tray menu mnuMenu. It lives as long as the program, so the "Pause" check
// mark never forgets that capture is stopped.
class Menu : public QObject, public TrayMenu {
    Q_OBJECT
public:
    // The wait for the focus runs on clock.
    Menu(TrayHost& host, HookLibrary& hook, Dialogs& dialogs, Clock& clock, QObject* parent = nullptr);
    ~Menu() override;

    QMenu& mnuMenu() { return *m_menu; }
    QAction* mnuVoir() const { return m_voir; }
    QAction* mnuPause() const { return m_pause; }
    QAction* mnucolor() const { return m_color; }
    QAction* mnuReglages() const { return m_reglages; }
    QAction* mnuExit() const { return m_exit; }

    // True while capture is paused from this menu; the main window ignores the hook's keys then.
    bool pauseChecked() const override;
    // Capture was resumed by another path (closing the Actions window, releasing Ctrl): the
    // check mark follows, so the next "Pause" really pauses.
    void captureResumed() override;
    void popup(QPoint screenPos) override;

    // Mouse reports of the tray icon open the menu at the pointer while the main window is
    // hidden; while it is shown they do nothing. Right after the window that had the keyboard
    // was hidden, the menu waits until the focus has left it (at most kFocusWaitMs): the window
    // manager's late focus change would otherwise read as the program losing the activation,
    // and Qt closes every pop-up then.
    void attach(Cls_Systray& systray);
    void trayNotified();
    static constexpr int kFocusWaitMs = 1500;

    void mnuVoir_Click();
    void mnuPause_Click(bool checked);
    void mnucolor_Click();
    void mnuExit_Click();

signals:
    // "Réglages...": the options window is wanted.
    void optionsRequested();

private:
    void openWaitingPopup();

    TrayHost& m_host;
    HookLibrary& m_hook;
    Dialogs& m_dialogs;
    // Outlives the menu that draws with it.
    std::unique_ptr<QStyle> m_style;
    std::unique_ptr<QMenu> m_menu;
    QAction* m_voir = nullptr;
    QAction* m_pause = nullptr;
    QAction* m_color = nullptr;
    QAction* m_reglages = nullptr;
    QAction* m_exit = nullptr;
    // A tray report waiting for the focus to move: where it was, and what ends the wait.
    QPoint m_waitingAt;
    bool m_waiting = false;
    std::unique_ptr<ClockTimer> m_focusWait;
    QMetaObject::Connection m_stateChange;
    QMetaObject::Connection m_focusChange;
};

} // namespace qs::ui
