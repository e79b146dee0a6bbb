#include "ui/dialogs/ShutdownDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace qs::ui {

ShutdownDialog::ShutdownDialog(SessionEnd& end, QWidget* parent)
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

    static constexpr SessionEnd::Choice kChoices[] = {SessionEnd::Choice::PowerOff, SessionEnd::Choice::Reboot,
                                                      SessionEnd::Choice::LogOut};
    for (std::size_t i = 0; i < kCancel; ++i) {
        connect(m_buttons[i], &QPushButton::clicked, this, [this, &end, choice = kChoices[i]] {
            setMessage(QStringLiteral("Demande envoyée..."), false);
            // The answer may come after the dialog is gone.
            end.request(choice, [dialog = QPointer<ShutdownDialog>(this)](const Result& answer) {
                if (dialog == nullptr) {
                    return;
                }
                if (answer) {
                    dialog->accept();
                } else {
                    dialog->setMessage(QString::fromStdString(answer.message()), true);
                }
            });
        });
    }
    connect(m_buttons[kCancel], &QPushButton::clicked, this, &QDialog::reject);
    connect(this, &QDialog::finished, this, [this] { setMessage(QString(), false); });
}

} // namespace qs::ui
