#include "platform/freedesktop/ShutdownDialog.h"

#include "platform/freedesktop/PowerControl.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qs::freedesktop {

ShutdownDialog::ShutdownDialog(PowerControl& power, QWidget* parent)
    : ActionDialogFrame(QStringLiteral("Fin de session"), parent) {
    body()->addWidget(new QLabel(QStringLiteral("Que voulez-vous faire ?"), this));
    auto* row = new QHBoxLayout;
    const QString texts[] = {QStringLiteral("Arrêter"), QStringLiteral("Redémarrer"),
                             QStringLiteral("Fermer la session"), QStringLiteral("Annuler")};
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        m_buttons[i] = new QPushButton(texts[i], this);
        row->addWidget(m_buttons[i]);
    }
    body()->addLayout(row);
    m_buttons[kCancel]->setDefault(true);

    connect(m_buttons[kPowerOff], &QPushButton::clicked, &power, &PowerControl::powerOff);
    connect(m_buttons[kReboot], &QPushButton::clicked, &power, &PowerControl::reboot);
    connect(m_buttons[kLogOut], &QPushButton::clicked, &power, &PowerControl::logOut);
    for (std::size_t i = 0; i < kCancel; ++i) {
        connect(m_buttons[i], &QPushButton::clicked, this,
                [this] { setMessage(QStringLiteral("Demande envoyée..."), false); });
    }
    connect(m_buttons[kCancel], &QPushButton::clicked, this, &QDialog::reject);
    connect(&power, &PowerControl::accepted, this, &QDialog::accept);
    connect(&power, &PowerControl::failed, this, [this](const QString& m) { setMessage(m, true); });
    connect(this, &QDialog::finished, this, [this] { setMessage(QString(), false); });
}

} // namespace qs::freedesktop
