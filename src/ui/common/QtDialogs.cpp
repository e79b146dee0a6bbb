#include "ui/common/QtDialogs.h"

#include "core/effects/Gradient.h"
#include "ui/widgets/AccentCaret.h"
#include "ui/widgets/Controls.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

namespace qs::ui {

namespace {

std::int32_t toPacked(const QColor& c) {
    return c.red() + 256 * c.green() + 65536 * c.blue();
}

QMessageBox::Icon iconOf(int style) {
    switch (style & 0x70) {
    case 16:
        return QMessageBox::Critical;
    case 32:
        return QMessageBox::Question;
    case 48:
        return QMessageBox::Warning;
    case 64:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// Over the main window while it is shown, else in the middle of the screen: left to the window
// manager, a box whose parent is hidden lands in a corner.
void centre(QWidget& dialog, const QWidget* parent) {
    dialog.adjustSize();
    QRect area;
    if (parent != nullptr && parent->isVisible()) {
        area = parent->frameGeometry();
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        area = screen->availableGeometry();
    } else {
        return;
    }
    dialog.move(area.center() - QPoint(dialog.width() / 2, dialog.height() / 2));
}

} // namespace

void QtDialogs::raiseAsker() const {
    if (m_parent != nullptr && m_parent->isVisible()) {
        m_parent->raise();
        m_parent->activateWindow();
    }
}

std::int32_t QtDialogs::accentColour() const {
    return m_accent ? m_accent() : kDefaultThemeColour;
}

QString QtDialogs::styleSheet() const {
    const QString accent = packedColour(accentColour()).name();
    return QStringLiteral("QWidget { background: black; color: %1; }"
                          "QPushButton, QLineEdit { border: 1px solid %1; padding: 3px 10px; }"
                          "QLineEdit { selection-background-color: %1; selection-color: black; }"
                          "QPushButton:pressed { background: %1; color: black; }")
        .arg(accent);
}

int QtDialogs::messageBox(const std::string& text, const std::string& title, int style) {
    QMessageBox box(iconOf(style), QString::fromStdString(title), QString::fromStdString(text), QMessageBox::NoButton,
                    m_parent);
    box.setStyleSheet(styleSheet());
    box.setWindowFlag(Qt::WindowStaysOnTopHint, (style & 4096) != 0);
    box.setWindowModality(Qt::ApplicationModal);
    struct Choice {
        QMessageBox::StandardButton button;
        int answer;
    };
    std::vector<Choice> choices;
    switch (style & 0x0F) {
    case 1:
        choices = {{QMessageBox::Ok, mb::kOk}, {QMessageBox::Cancel, mb::kCancel}};
        break;
    case 4:
        choices = {{QMessageBox::Yes, mb::kYes}, {QMessageBox::No, mb::kNo}};
        break;
    default:
        choices = {{QMessageBox::Ok, mb::kOk}};
        break;
    }
    for (const Choice& c : choices) {
        box.addButton(c.button);
    }
    box.setEscapeButton(choices.back().button);
    centre(box, m_parent);
    const auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
    raiseAsker();
    for (const Choice& c : choices) {
        if (c.button == pressed) {
            return c.answer;
        }
    }
    // Closed by the window manager: the safe answer of the box.
    return choices.back().answer;
}

std::string QtDialogs::inputBox(const std::string& prompt, const std::string& title, const std::string& defaultAnswer) {
    QInputDialog dialog(m_parent);
    dialog.setStyleSheet(styleSheet());
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setWindowTitle(QString::fromStdString(title));
    dialog.setLabelText(QString::fromStdString(prompt));
    dialog.setTextValue(QString::fromStdString(defaultAnswer));
    for (QLineEdit* field : dialog.findChildren<QLineEdit*>()) {
        AccentCaret::attach(*field, packedColour(accentColour()));
    }
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Annuler"));
    centre(dialog, m_parent);
    const int answer = dialog.exec();
    raiseAsker();
    if (answer != QDialog::Accepted) {
        return {};
    }
    return dialog.textValue().toStdString();
}

std::string QtDialogs::chooseFile(bool save, const std::string& title, const std::string& suggested) {
    // Qt's own dialog: the same on every desktop, in French with the program's translation, and
    // a path typed into its name field is taken as it stands.
    QFileDialog dialog(m_parent, QString::fromStdString(title), QString::fromStdString(suggested),
                       QStringLiteral("Fichiers de patrons (*.AI *.ai);;Tous les fichiers (*)"));
    dialog.setObjectName(QStringLiteral("ChoixFichier"));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (save) {
        dialog.setDefaultSuffix(QStringLiteral("AI"));
        dialog.selectFile(QString::fromStdString(suggested));
    }
    centre(dialog, m_parent);
    const int answer = dialog.exec();
    raiseAsker();
    if (answer != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst().toStdString();
}

std::int32_t QtDialogs::chooseColour(std::int32_t initial) {
    const QColor chosen = QColorDialog::getColor(packedColour(initial), m_parent, QStringLiteral("Couleurs"));
    return chosen.isValid() ? toPacked(chosen) : initial;
}

} // namespace qs::ui
