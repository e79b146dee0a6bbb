#include "ui/dialogs/ActionDialogFrame.h"

#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace qs::ui {

ActionDialogFrame::ActionDialogFrame(const QString& title, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setWindowTitle(title);
    setStyleSheet(
        QStringLiteral("QDialog { background: black; border: 1px solid #00ff00; }"
                       "QWidget { color: #00ff00; font-family: 'OCR A Extended', 'OCRA', monospace; font-size: 11pt; }"
                       "QLabel#title { color: black; font-weight: bold; padding: 4px 8px;"
                       "  background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #00ff00, stop:1 black); }"
                       "QPushButton { background: black; border: 1px solid #00ff00; padding: 5px 12px; }"
                       "QPushButton:hover, QPushButton:focus { background: #004000; }"
                       "QPushButton:pressed { background: #00ff00; color: black; }"
                       "QLineEdit { background: black; border: 1px solid #00ff00; padding: 3px; "
                       "selection-background-color: #004000; }"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(1, 1, 1, 1);
    outer->setSpacing(0);
    m_title = new QLabel(title, this);
    m_title->setObjectName(QStringLiteral("title"));
    m_title->installEventFilter(this);
    outer->addWidget(m_title);
    m_body = new QVBoxLayout;
    m_body->setContentsMargins(14, 12, 14, 6);
    m_body->setSpacing(10);
    outer->addLayout(m_body);
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("message"));
    m_message->setWordWrap(true);
    m_message->setContentsMargins(14, 0, 14, 10);
    m_message->hide();
    outer->addWidget(m_message);
}

void ActionDialogFrame::setMessage(const QString& text, bool problem) {
    m_message->setStyleSheet(problem ? QStringLiteral("color: #ff0000;") : QString());
    m_message->setText(text);
    m_message->setVisible(!text.isEmpty());
}

bool ActionDialogFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_title) {
        if (event->type() == QEvent::MouseButtonPress) {
            m_pressOffset = static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - pos();
            return true;
        }
        if (event->type() == QEvent::MouseMove) {
            move(static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - m_pressOffset);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace qs::ui
