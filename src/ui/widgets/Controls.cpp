#include "ui/widgets/Controls.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace qs::ui {

QColor packedColour(std::int32_t packed) {
    const auto v = static_cast<std::uint32_t>(packed);
    return QColor(static_cast<int>(v & 0xFFU), static_cast<int>((v >> 8U) & 0xFFU),
                  static_cast<int>((v >> 16U) & 0xFFU));
}

Label::Label(QWidget* parent) : QLabel(parent) {
    setMouseTracking(true);
    setAttribute(Qt::WA_TranslucentBackground);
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
    emit doubleClicked(event->button(), event->position());
}

Outline::Outline(Corners corners, QWidget* parent) : QWidget(parent), m_rounded(corners == Corners::Rounded) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
}

void Outline::setBorderColor(const QColor& c) {
    m_border = c;
    update();
}

void Outline::setFillColor(const QColor& c) {
    m_fill = c;
    update();
}

void Outline::setFillOpaque(bool on) {
    m_opaque = on;
    update();
}

void Outline::setDotted(bool on) {
    m_dotted = on;
    update();
}

void Outline::paintEvent(QPaintEvent*) {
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

Line::Line(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

Line::Line(QPoint from, QPoint to, Style style, QWidget* parent) : Line(parent) {
    m_style = style;
    m_alongTop = false;
    const QRect box = QRect(from, to).normalized().adjusted(0, 0, 1, 1);
    setGeometry(box);
    m_from = from - box.topLeft();
    m_to = to - box.topLeft();
}

void Line::setBorderColor(const QColor& c) {
    m_colour = c;
    update();
}

void Line::setStyle(Style style) {
    m_style = style;
    update();
}

void Line::paintEvent(QPaintEvent*) {
    if (m_style == Style::Transparent) {
        return;
    }
    QPainter p(this);
    p.setPen(QPen(m_colour, 1, m_style == Style::Dotted ? Qt::DotLine : Qt::SolidLine));
    if (m_alongTop) {
        p.drawLine(QPoint(0, 0), QPoint(width() - 1, 0));
    } else {
        p.drawLine(m_from, m_to);
    }
}

} // namespace qs::ui
