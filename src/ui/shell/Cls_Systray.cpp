#include "ui/shell/Cls_Systray.h"

#include "platform/Dialogs.h"

#include <QMenu>
#include <QWidget>

namespace qs::ui {

namespace {

constexpr int kTrayPollMs = 200;
} // namespace

Cls_Systray::Cls_Systray(Dialogs* dialogs, QObject* parent) : QObject(parent), m_dialogs(dialogs) {
    m_trayPoll.setInterval(kTrayPollMs);
    connect(&m_trayPoll, &QTimer::timeout, this, &Cls_Systray::waitForTray);
}

Cls_Systray::~Cls_Systray() = default;

bool Cls_Systray::CreateIcon(QWidget& frmgeneral, const QString& title) {
    m_tip = title;
    if (!m_icon) {
        m_icon = std::make_unique<QSystemTrayIcon>();
        connect(m_icon.get(), &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason reason) { emit notified(reason); });
        if (m_contextMenu != nullptr) {
            m_icon->setContextMenu(m_contextMenu);
        }
    }
    m_icon->setIcon(frmgeneral.windowIcon());
    m_icon->setToolTip(m_tip);
    m_icon->show();
    const bool available = trayAvailable();
    if (!available && !m_toldMissing && !m_trayPoll.isActive()) {
        m_trayWaited.start();
        m_trayPoll.start();
    }
    return available;
}

bool Cls_Systray::trayAvailable() {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void Cls_Systray::waitForTray() {
    if (!m_icon) {
        m_trayPoll.stop();
        return;
    }
    if (trayAvailable()) {
        m_trayPoll.stop();
        emit trayAppeared();
        return;
    }
    if (m_trayWaited.elapsed() < m_trayWaitMs) {
        return;
    }
    m_trayPoll.stop();
    m_toldMissing = true;
    if (m_dialogs != nullptr) {
        m_dialogs->messageBox(kNoTrayText.toStdString(), "Quillstorm", mb::kOkError);
    }
}

void Cls_Systray::DeleteIcon() {
    m_trayPoll.stop();
    if (m_icon) {
        m_icon->hide();
        m_icon.reset();
    }
}

void Cls_Systray::Icon(QWidget& frm) {
    if (m_icon) {
        m_icon->setIcon(frm.windowIcon());
    }
}

void Cls_Systray::setTitre(const QString& newtitre) {
    // Qt's tip has no 64-character field: long titles are kept whole.
    m_tip = newtitre;
    if (m_icon) {
        m_icon->setToolTip(m_tip);
    }
}

bool Cls_Systray::isShown() const {
    return m_icon && m_icon->isVisible();
}

QIcon Cls_Systray::currentIcon() const {
    return m_icon ? m_icon->icon() : QIcon();
}

} // namespace qs::ui
