#pragma once

#include "ui/mainwindow/QsSeams.h"

#include <QIcon>
#include <QObject>
#include <QString>
#include <QSystemTrayIcon>

#include <cstdint>
#include <memory>

class QMenu;
class QWidget;

namespace qs {
class Clock;
class ClockTimer;
class Dialogs;
class TrayHosts;
} // namespace qs

namespace qs::ui {

// The program's icon in the desktop's notification area. Every kind of mouse report the tray
// host gives (left, right, middle or double click) comes out as notified(); hovering is not
// reported by tray hosts, so the menu opens on a click.
class Cls_Systray : public QObject, public TrayIcon {
    Q_OBJECT
public:
    static inline const QString kNoTrayText =
        QStringLiteral("La zone de notification est absente : la fenêtre de Quillstorm reste à l'écran (réduite "
                       "quand vous la cachez) ; « quillstorm --show » la fait revenir.");
    // At login the program may start before the panel that holds the notification area.
    static constexpr int kTrayWaitMs = 5000;
    // How long after the icon docks in an embedding tray it looks whether a Status Notifier host
    // took it instead: Qt does not wait for the watcher to take its item.
    static constexpr int kMenuCheckMs = 1000;

    // dialogs (may be null) tells the user once that there is no notification area; the waits
    // for a tray host run on clock.
    explicit Cls_Systray(Clock& clock, Dialogs* dialogs = nullptr, QObject* parent = nullptr);
    ~Cls_Systray() override;

    // Shows the icon with frmgeneral's icon and title as its tip. Returns false when the desktop
    // has no notification area right now; the caller then keeps its main window shown. The icon
    // docks whenever a tray host appears: within the wait (setTrayWait) trayAppeared() says so, after it the
    // user is told once that there is none.
    bool CreateIcon(QWidget& frmgeneral, const QString& title) override;
    void DeleteIcon() override;
    // The icon takes frm's current icon.
    void Icon(QWidget& frm) override;
    QString titre() const { return m_tip; }
    void setTitre(const QString& newtitre);
    // While the tray menu is open the icon has no tip: the shell draws the tip above every
    // window, the menu included, when the pointer rests on the icon.
    void setTipHidden(bool hidden);
    // The tip the icon carries now (empty without an icon).
    QString shownTip() const;

    bool isShown() const;
    QIcon currentIcon() const;
    // Whether the icon sits in a notification area now.
    bool docked() const;

    // The desktop's hosts (may be null: the toolkit's answer then holds from the start). With
    // them the toolkit's icon is made only once a host is there, so that the toolkit hands it
    // over the way that host takes it: a Status Notifier host that comes up after the program
    // would otherwise never get it, or get it without the menu. Set before CreateIcon.
    void setHosts(TrayHosts* hosts) { m_hosts = hosts; }
    // The menu a Status Notifier host shows itself on a right click, which it does not report;
    // handed over only when the icon went to such a host. An embedding tray reports every click
    // and the menu opens from notified(): Qt would open this one on a right click even while
    // the window is shown.
    void setContextMenu(QMenu* menu) { m_contextMenu = menu; }
    // Whether the icon went to a Status Notifier host with the menu.
    bool handsMenuToHost() const;

    void setTrayWait(int ms) { m_trayWaitMs = ms; }

signals:
    void notified(QSystemTrayIcon::ActivationReason reason);
    // The notification area appeared while the icon waited for it.
    void trayAppeared();

private:
    Clock& m_clock;
    Dialogs* m_dialogs;
    TrayHosts* m_hosts = nullptr;
    std::unique_ptr<QSystemTrayIcon> m_icon;
    bool hostPresent() const;
    void makeIcon();
    void showIcon();
    void waitForTray();
    void checkMenuHandedOver();

    // The icon went to a Status Notifier host (else to an embedding tray).
    bool m_viaStatusNotifier = false;
    bool m_wanted = false;
    QString m_tip;
    bool m_tipHidden = false;
    QIcon m_picture;
    QMenu* m_contextMenu = nullptr;
    bool m_toldMissing = false;
    int m_trayWaitMs = kTrayWaitMs;
    std::unique_ptr<ClockTimer> m_trayPoll;
    std::unique_ptr<ClockTimer> m_menuCheck;
    std::uint32_t m_trayWaitStart = 0;
};

} // namespace qs::ui
