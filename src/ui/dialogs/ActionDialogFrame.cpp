#include "ui/dialogs/ActionDialogFrame.h"

#include "core/effects/Gradient.h"
#include "ui/widgets/AccentCaret.h"
#include "ui/widgets/Controls.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace qs::ui {

ActionDialogFrame::ActionDialogFrame(const QString& title, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setWindowTitle(title);
    setAccent(kDefaultThemeColour);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(1, 1, 1, 1);
    outer->setSpacing(0);
    // Frameless, it cannot be resized anyway; fixed at its contents' size, a tiling compositor
    // (sway) floats it.
    outer->setSizeConstraint(QLayout::SetFixedSize);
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
    // Polished now under the first sheet: a sheet the toolkit has not applied yet is not
    // replaced by a later one before the first show, so an accent given then would be lost.
    ensurePolished();
}

void ActionDialogFrame::setAccent(std::int32_t themeColour) {
    m_accent = themeColour;
    const QString a = packedColour(themeColour).name();
    const QString dim = packedColour(themeColour).darker(400).name();
    // The main window's bars: black at the top to the accent's channels at the bottom.
    const GradientPlan plan = FadeColourPlan(themeColour, true, false, false);
    const QString top = packedColour(BandColour(plan, 0)).name();
    const QString bottom = packedColour(BandColour(plan, kGradientBandCount - 1)).name();
    setStyleSheet(
        QStringLiteral("QDialog { background: black; border: 1px solid %1; }"
                       "QWidget { color: %1; font-family: 'OCR A Extended', 'OCRA', monospace; font-size: 11pt; }"
                       "QLabel#title { color: black; font-weight: bold; padding: 4px 8px;"
                       "  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %3, stop:1 %4); }"
                       "QPushButton { background: black; border: 1px solid %1; padding: 5px 12px; }"
                       "QPushButton:hover, QPushButton:focus { background: %2; }"
                       "QPushButton:pressed { background: %1; color: black; }"
                       "QLineEdit { background: black; border: 1px solid %1; padding: 3px; "
                       "selection-background-color: %1; selection-color: black; }")
            .arg(a, dim, top, bottom));
    for (QLineEdit* field : findChildren<QLineEdit*>()) {
        AccentCaret::attach(*field, packedColour(themeColour));
    }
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
