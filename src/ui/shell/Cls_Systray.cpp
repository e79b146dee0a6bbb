#include "ui/shell/Cls_Systray.h"

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/TrayHosts.h"

#include <QWidget>

namespace qs::ui {

namespace {

constexpr int kTrayPollMs = 200;
// Once the user has been told, a tray that comes up later (a panel started by hand) still gets
// the icon; there is no hurry then.
constexpr int kLateTrayPollMs = 1000;

} // namespace

Cls_Systray::Cls_Systray(Clock& clock, Dialogs* dialogs, QObject* parent)
    : QObject(parent), m_clock(clock), m_dialogs(dialogs),
      m_trayPoll(clock.makeTimer(false, [this] { waitForTray(); })),
      m_menuCheck(clock.makeTimer(true, [this] { checkMenuHandedOver(); })) {}

Cls_Systray::~Cls_Systray() = default;

bool Cls_Systray::CreateIcon(QWidget& frmgeneral, const QString& title) {
    m_wanted = true;
    m_tip = title;
    m_picture = frmgeneral.windowIcon();
    if (!m_icon && hostPresent()) {
        makeIcon();
    }
    if (m_icon) {
        showIcon();
    }
    const bool available = docked();
    if (!available && !m_trayPoll->isActive() && (!m_toldMissing || !m_icon)) {
        m_trayWaitStart = m_clock.tickCount();
        m_trayPoll->start(m_toldMissing ? kLateTrayPollMs : kTrayPollMs);
    }
    return available;
}

bool Cls_Systray::hostPresent() const {
    // Without the desktop's answer, asking Qt is harmless: its choice is then fixed anyway.
    if (m_hosts == nullptr) {
        return QSystemTrayIcon::isSystemTrayAvailable();
    }
    return m_hosts->statusNotifierHost() || m_hosts->embeddingTray();
}

void Cls_Systray::makeIcon() {
    m_icon = std::make_unique<QSystemTrayIcon>();
    connect(m_icon.get(), &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) { emit notified(reason); });
    // Qt asks whether there is a Status Notifier host as this first icon is made: the same
    // answer, a moment earlier. A moment later the icon's item is looked for as well.
    m_viaStatusNotifier = m_hosts != nullptr && m_hosts->statusNotifierHost();
    if (m_viaStatusNotifier && m_contextMenu != nullptr) {
        m_icon->setContextMenu(m_contextMenu);
    }
}

void Cls_Systray::showIcon() {
    m_icon->setIcon(m_picture);
    m_icon->setToolTip(m_tipHidden ? QString() : m_tip);
    m_icon->show();
    if (m_hosts != nullptr && !m_viaStatusNotifier) {
        m_menuCheck->start(kMenuCheckMs);
    }
}

void Cls_Systray::checkMenuHandedOver() {
    // A Status Notifier host that came up between the two questions has the icon without the
    // menu, and would open a menu of its own on a right click. The host reads an item's menu
    // when the item comes: shown again, the item comes again.
    if (!m_icon || m_viaStatusNotifier || !m_hosts->ownItemRegistered()) {
        return;
    }
    m_viaStatusNotifier = true;
    if (m_contextMenu == nullptr) {
        return;
    }
    m_icon->hide();
    m_icon->setContextMenu(m_contextMenu);
    m_icon->show();
}

bool Cls_Systray::docked() const {
    if (!m_icon) {
        return false;
    }
    if (m_hosts == nullptr) {
        return QSystemTrayIcon::isSystemTrayAvailable();
    }
    // False for the moment a panel takes to restart: a window hidden then is minimised instead.
    return m_viaStatusNotifier ? m_hosts->statusNotifierHost() : m_hosts->embeddingTray();
}

bool Cls_Systray::handsMenuToHost() const {
    return m_icon && m_icon->contextMenu() != nullptr;
}

void Cls_Systray::waitForTray() {
    if (!m_wanted) {
        m_trayPoll->stop();
        return;
    }
    if (!m_icon && hostPresent()) {
        makeIcon();
        showIcon();
    }
    if (docked()) {
        m_trayPoll->stop();
        if (!m_toldMissing) {
            emit trayAppeared();
        }
        return;
    }
    if (m_toldMissing) {
        // Qt docks its icon itself in an embedding tray that comes later.
        if (m_icon) {
            m_trayPoll->stop();
        }
        return;
    }
    // Unsigned: the difference stays right across the tick's wrap.
    if (m_clock.tickCount() - m_trayWaitStart < static_cast<std::uint32_t>(m_trayWaitMs)) {
        return;
    }
    m_toldMissing = true;
    if (m_icon) {
        m_trayPoll->stop();
    } else {
        m_trayPoll->start(kLateTrayPollMs);
    }
    if (m_dialogs != nullptr) {
        // Information, not an error: the program goes on as it should without a tray.
        m_dialogs->messageBox(kNoTrayText.toStdString(), "Quillstorm", mb::kOkInformation);
    }
}

void Cls_Systray::DeleteIcon() {
    m_wanted = false;
    m_trayPoll->stop();
    m_menuCheck->stop();
    if (m_icon) {
        m_icon->hide();
        m_icon.reset();
    }
}

void Cls_Systray::Icon(QWidget& frm) {
    m_picture = frm.windowIcon();
    if (m_icon) {
        m_icon->setIcon(m_picture);
    }
}

void Cls_Systray::setTitre(const QString& newtitre) {
    // Qt's tip has no 64-character field: long titles are kept whole.
    m_tip = newtitre;
    setTipHidden(m_tipHidden);
}

QString Cls_Systray::shownTip() const {
    return m_icon ? m_icon->toolTip() : QString();
}

void Cls_Systray::setTipHidden(bool hidden) {
    m_tipHidden = hidden;
    if (m_icon) {
        m_icon->setToolTip(hidden ? QString() : m_tip);
    }
}

bool Cls_Systray::isShown() const {
    return m_icon && m_icon->isVisible();
}

QIcon Cls_Systray::currentIcon() const {
    return m_picture;
}

} // namespace qs::ui
