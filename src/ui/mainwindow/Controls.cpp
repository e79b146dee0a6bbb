#include "ui/mainwindow/Controls.h"

#include <QMouseEvent>
#include <QPainter>

namespace qs::ui {

Label::Label(QWidget* parent) : QLabel(parent) {
    setMouseTracking(true);
    setAttribute(Qt::WA_TranslucentBackground);
    setForeColor(m_fore);
}

void Label::setForeColor(const QColor& c) {
    m_fore = c;
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, c);
    setPalette(pal);
}

void Label::mousePressEvent(QMouseEvent* event) {
    m_leftDown = event->button() == Qt::LeftButton;
    emit pressed(event->button(), event->position());
}

void Label::mouseReleaseEvent(QMouseEvent* event) {
    emit released(event->button(), event->position());
    const bool click = m_leftDown && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_leftDown = false;
    if (click) {
        emit clicked();
    }
}

void Label::mouseMoveEvent(QMouseEvent* event) {
    emit moved(event->buttons(), event->position());
}

void Label::mouseDoubleClickEvent(QMouseEvent* event) {
    m_leftDown = event->button() == Qt::LeftButton;
    emit doubleClicked();
}

ShapeControl::ShapeControl(bool rounded, QWidget* parent) : QWidget(parent), m_rounded(rounded) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
}

void ShapeControl::setBorderColor(const QColor& c) {
    m_border = c;
    update();
}

void ShapeControl::setFillColor(const QColor& c) {
    m_fill = c;
    update();
}

void ShapeControl::setOpaque(bool on) {
    m_opaque = on;
    update();
}

void ShapeControl::setDotted(bool on) {
    m_dotted = on;
    update();
}

void ShapeControl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, m_rounded);
    p.setPen(QPen(m_border, 1, m_dotted ? Qt::DotLine : Qt::SolidLine));
    p.setBrush(m_opaque ? QBrush(m_fill) : QBrush(Qt::NoBrush));
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_rounded) {
        const qreal radius = std::min(r.width(), r.height()) / 4.0;
        p.drawRoundedRect(r, radius, radius);
    } else {
        p.drawRect(r);
    }
}

LineControl::LineControl(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LineControl::setBorderColor(const QColor& c) {
    m_colour = c;
    update();
}

void LineControl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(QRect(0, 0, width(), 1), m_colour);
}

} // namespace qs::ui
