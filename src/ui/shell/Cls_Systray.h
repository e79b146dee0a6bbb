#pragma once

#include "ui/mainwindow/QsSeams.h"

#include <QIcon>
#include <QObject>
#include <QString>
#include <QSystemTrayIcon>

#include <memory>

class QWidget;

namespace qs {
class Dialogs;
}

namespace qs::ui {

// The program's icon in the desktop's notification area. Every kind of mouse report the tray
// host gives (left, right, middle or double click) comes out as notified(); hovering is not
// reported by tray hosts, so the menu opens on a click.
class Cls_Systray : public QObject, public TrayIcon {
    Q_OBJECT
public:
    static inline const QString kNoTrayText =
        QStringLiteral("La zone de notification est absente : Quillstorm reste affiché à l'écran.");

    // dialogs (may be null) tells the user once that there is no notification area.
    explicit Cls_Systray(Dialogs* dialogs = nullptr, QObject* parent = nullptr);
    ~Cls_Systray() override;

    // Shows the icon with frmgeneral's icon and title as its tip. Returns false when the desktop
    // has no notification area right now: the user is told once, and the icon still docks if a
    // tray host appears later. The caller then keeps its main window shown.
    bool CreateIcon(QWidget& frmgeneral, const QString& title) override;
    void DeleteIcon() override;
    // The icon takes frm's current icon.
    void Icon(QWidget& frm) override;
    QString titre() const { return m_tip; }
    void setTitre(const QString& newtitre);

    bool isShown() const;
    QIcon currentIcon() const;

signals:
    void notified(QSystemTrayIcon::ActivationReason reason);

private:
    Dialogs* m_dialogs;
    std::unique_ptr<QSystemTrayIcon> m_icon;
    QString m_tip;
    bool m_toldMissing = false;
};

} // namespace qs::ui
