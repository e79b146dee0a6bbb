#include "ui/editor/EditorControls.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace qs::ui {

QColor packedColour(std::int32_t packed) {
    const auto v = static_cast<std::uint32_t>(packed);
    return QColor(static_cast<int>(v & 0xFFU), static_cast<int>((v >> 8U) & 0xFFU),
                  static_cast<int>((v >> 16U) & 0xFFU));
}

EventLabel::EventLabel(QWidget* parent) : QLabel(parent) {
    setMouseTracking(true);
}

void EventLabel::setTextColour(const QColor& c) {
    m_colour = c;
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, c);
    setPalette(pal);
}

void EventLabel::mousePressEvent(QMouseEvent* event) {
    emit pressed(event->button());
    event->accept();
}

void EventLabel::mouseReleaseEvent(QMouseEvent* event) {
    emit released(event->button());
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit clicked();
    }
    event->accept();
}

void EventLabel::mouseMoveEvent(QMouseEvent* event) {
    emit moved(event->buttons());
    event->accept();
}

ShapeBox::ShapeBox(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ShapeBox::setBorderColour(const QColor& c) {
    m_border = c;
    update();
}

void ShapeBox::setFillColour(const QColor& c) {
    m_fill = c;
    update();
}

void ShapeBox::setFillOpaque(bool opaque) {
    m_opaque = opaque;
    update();
}

void ShapeBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (m_opaque) {
        p.fillRect(rect(), m_fill);
    }
    p.setPen(m_border);
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

LineShape::LineShape(QPoint from, QPoint to, Style style, QWidget* parent) : QWidget(parent), m_style(style) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const QRect box = QRect(from, to).normalized().adjusted(0, 0, 1, 1);
    setGeometry(box);
    m_from = from - box.topLeft();
    m_to = to - box.topLeft();
}

void LineShape::setStyle(Style style) {
    m_style = style;
    update();
}

void LineShape::paintEvent(QPaintEvent*) {
    if (m_style == Style::Transparent) {
        return;
    }
    QPainter p(this);
    p.setPen(QPen(QColor(0, 255, 0), 1, m_style == Style::Dotted ? Qt::DotLine : Qt::SolidLine));
    p.drawLine(m_from, m_to);
}

QCursor choiceCursor() {
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath arrow;
    arrow.moveTo(1, 1);
    arrow.lineTo(1, 19);
    arrow.lineTo(6, 14);
    arrow.lineTo(10, 22);
    arrow.lineTo(13, 21);
    arrow.lineTo(9, 13);
    arrow.lineTo(16, 13);
    arrow.closeSubpath();
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(QColor(0, 255, 0));
    p.drawPath(arrow);
    QPainterPath stroke;
    stroke.moveTo(17, 28);
    stroke.cubicTo(20, 18, 26, 18, 24, 24);
    stroke.cubicTo(23, 29, 29, 28, 30, 20);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 255, 0), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(stroke);
    return QCursor(pm, 1, 1);
}

} // namespace qs::ui
