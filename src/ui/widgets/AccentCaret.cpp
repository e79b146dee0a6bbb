#include "ui/widgets/AccentCaret.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>

namespace qs::ui {

namespace {

QWidget& surfaceOf(QWidget& field) {
    auto* text = qobject_cast<QPlainTextEdit*>(&field);
    return text != nullptr ? *text->viewport() : field;
}

} // namespace

AccentCaret& AccentCaret::attach(QWidget& field, const QColor& colour) {
    for (QObject* child : field.children()) {
        if (auto* existing = dynamic_cast<AccentCaret*>(child)) {
            existing->setColour(colour);
            return *existing;
        }
    }
    return *new AccentCaret(field, surfaceOf(field), colour);
}

AccentCaret::AccentCaret(QWidget& field, QWidget& surface, const QColor& colour)
    : QObject(&field), m_field(field), m_surface(surface), m_colour(colour) {
    if (auto* text = qobject_cast<QPlainTextEdit*>(&field)) {
        text->setCursorWidth(0);
    }
    field.installEventFilter(this);
    if (&surface != &field) {
        surface.installEventFilter(this);
    }
}

void AccentCaret::setColour(const QColor& colour) {
    m_colour = colour;
    m_surface.update();
}

QRect AccentCaret::caretRect() const {
    if (auto* text = qobject_cast<QPlainTextEdit*>(&m_field)) {
        const QRect r = text->cursorRect();
        return {r.left(), r.top(), kWidth - 1, r.height()};
    }
    // A line edit's cursor rectangle is centred on its cursor.
    const QRect r = m_field.inputMethodQuery(Qt::ImCursorRectangle).toRect();
    return {r.center().x() - kWidth / 2, r.top(), kWidth, r.height()};
}

bool AccentCaret::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_field && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        m_surface.update();
    }
    if (watched == &m_surface && event->type() == QEvent::Paint && !m_painting) {
        // The field paints first, through every filter but this one; the caret goes on top.
        m_painting = true;
        QCoreApplication::sendEvent(&m_surface, event);
        m_painting = false;
        const auto* line = qobject_cast<QLineEdit*>(&m_field);
        const bool editable =
            line != nullptr ? !line->isReadOnly() : !static_cast<QPlainTextEdit&>(m_field).isReadOnly();
        if (m_field.hasFocus() && editable) {
            QPainter p(&m_surface);
            p.fillRect(caretRect(), m_colour);
        }
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace qs::ui
