#pragma once

#include "ui/dialogs/ActionDialogFrame.h"

#include <functional>

class QLineEdit;
class QPushButton;

namespace qs::ui {

// "Exécuter": one line for a program, document, folder or URL, opened like a "P:" action.
// A failure stays on screen with its reason; success closes the dialog.
class RunDialog : public ActionDialogFrame {
    Q_OBJECT
public:
    // open returns an empty text on success, else the reason.
    using Opener = std::function<QString(const QString&)>;
    RunDialog(Opener open, QWidget* parent = nullptr);

    QLineEdit* entry() const { return m_entry; }
    QPushButton* okButton() const { return m_ok; }

private:
    void run();

    Opener m_open;
    QLineEdit* m_entry = nullptr;
    QPushButton* m_ok = nullptr;
};

} // namespace qs::ui
