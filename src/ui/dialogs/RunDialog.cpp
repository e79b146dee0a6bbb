#include "ui/dialogs/RunDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qs::ui {

RunDialog::RunDialog(Opener open, QWidget* parent)
    : ActionDialogFrame(QStringLiteral("Exécuter"), parent), m_open(std::move(open)) {
    body()->addWidget(new QLabel(QStringLiteral("Programme, document, dossier ou adresse à ouvrir :"), this));
    m_entry = new QLineEdit(this);
    m_entry->setMinimumWidth(420);
    body()->addWidget(m_entry);
    auto* row = new QHBoxLayout;
    row->addStretch();
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("Annuler"), this);
    row->addWidget(m_ok);
    row->addWidget(cancel);
    body()->addLayout(row);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &RunDialog::run);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(this, &QDialog::finished, this, [this] { setMessage(QString(), false); });
}

void RunDialog::run() {
    const QString problem = m_open(m_entry->text());
    if (!problem.isEmpty()) {
        setMessage(problem, true);
        return;
    }
    m_entry->clear();
    accept();
}

} // namespace qs::ui
