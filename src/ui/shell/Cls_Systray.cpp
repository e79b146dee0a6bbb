#include "ui/shell/Cls_Systray.h"

#include "platform/Dialogs.h"

#include <QWidget>

namespace qs::ui {

Cls_Systray::Cls_Systray(Dialogs* dialogs, QObject* parent) : QObject(parent), m_dialogs(dialogs) {}

Cls_Systray::~Cls_Systray() = default;

bool Cls_Systray::CreateIcon(QWidget& frmgeneral, const QString& title) {
    m_tip = title;
    if (!m_icon) {
        m_icon = std::make_unique<QSystemTrayIcon>();
        connect(m_icon.get(), &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason reason) { emit notified(reason); });
    }
    m_icon->setIcon(frmgeneral.windowIcon());
    m_icon->setToolTip(m_tip);
    m_icon->show();
    const bool available = QSystemTrayIcon::isSystemTrayAvailable();
    if (!available && !m_toldMissing) {
        m_toldMissing = true;
        if (m_dialogs != nullptr) {
            m_dialogs->messageBox(kNoTrayText.toStdString(), "Quillstorm", mb::kOkError);
        }
    }
    return available;
}

void Cls_Systray::DeleteIcon() {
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
