#include "ui/widgets/PictureBox.h"

#include <QMouseEvent>
#include <QPainter>

namespace qs::ui {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

void PictureBox::ensureImage() {
    const qreal dpr = devicePixelRatioF();
    const QSize want = (QSizeF(size()) * dpr).toSize().expandedTo(QSize(1, 1));
    if (m_image.size() == want && qFuzzyCompare(m_image.devicePixelRatio(), dpr)) {
        return;
    }
    QImage grown(want, QImage::Format_RGB32);
    grown.setDevicePixelRatio(dpr);
    grown.fill(m_back);
    if (!m_image.isNull()) {
        QPainter p(&grown);
        p.drawImage(QPointF(0, 0), m_image);
    }
    m_image = grown;
}

void PictureBox::setBackColor(const QColor& c) {
    m_back = c;
    clear();
}

void PictureBox::clear() {
    // A box nothing was drawn in yet is of the back colour already: the hidden windows' boxes,
    // cleared as they are built, keep no image until they are drawn in or shown.
    if (m_image.isNull()) {
        update();
        return;
    }
    ensureImage();
    m_image.fill(m_back);
    update();
}

void PictureBox::pset(double x, double y) {
    pset(x, y, m_fore);
}

void PictureBox::pset(double x, double y, const QColor& c) {
    ensureImage();
    QPainter p(&m_image);
    const double w = m_drawWidth;
    if (m_drawWidth <= 1) {
        p.fillRect(QRectF(x, y, 1, 1), c);
    } else {
        p.fillRect(QRectF(x - (w - 1) / 2, y - (w - 1) / 2, w, w), c);
    }
    update();
}

void PictureBox::line(QPointF from, QPointF to, const QColor& c) {
    ensureImage();
    QPainter p(&m_image);
    p.setPen(QPen(c, m_drawWidth));
    p.drawLine(from, to);
    update();
}

void PictureBox::fillBox(const QRectF& r, const QColor& c) {
    ensureImage();
    QPainter p(&m_image);
    p.fillRect(r, c);
    update();
}

void PictureBox::printText(double x, double y, const QString& text) {
    printText(x, y, text, m_fore);
}

void PictureBox::printText(double x, double y, const QString& text, const QColor& c) {
    ensureImage();
    QPainter p(&m_image);
    p.setFont(m_font);
    p.setPen(c);
    const QFontMetricsF fm(m_font);
    p.drawText(QPointF(x, y + fm.ascent()), text);
    update();
}

QImage PictureBox::snapshot() const {
    if (m_image.isNull()) {
        QImage blank(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        blank.fill(m_back);
        return blank;
    }
    QImage copy = m_image.scaled(size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    copy.setDevicePixelRatio(1.0);
    return copy;
}

void PictureBox::paintEvent(QPaintEvent*) {
    ensureImage();
    QPainter p(this);
    p.drawImage(QPointF(0, 0), m_image);
}

void PictureBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ensureImage();
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
    m_pressInside = true;
    emit mousePressed(event->button(), event->buttons(), event->position());
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
    emit mouseReleased(event->button(), event->buttons(), event->position());
    if (m_pressInside && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit clicked();
    }
    m_pressInside = false;
}

void PictureBox::mouseMoveEvent(QMouseEvent* event) {
    emit mouseMoved(event->buttons(), event->position());
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent* event) {
    emit doubleClicked();
    QWidget::mouseDoubleClickEvent(event);
}

} // namespace qs::ui
