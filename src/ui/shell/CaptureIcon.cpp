#include "ui/shell/CaptureIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace qs::ui {

namespace {

QPixmap drawIcon(int size, bool running) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);
    p.setBrush(Qt::black);
    p.setPen(QPen(running ? QColor(0, 255, 0) : QColor(128, 128, 128), 2));
    p.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
    // A stroke with its end dot: what the program watches for.
    QPainterPath stroke;
    stroke.moveTo(7, 23);
    stroke.cubicTo(10, 6, 18, 6, 16, 16);
    stroke.cubicTo(14, 26, 24, 24, 25, 9);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(running ? QColor(0, 255, 0) : QColor(150, 150, 150), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(stroke);
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(25, 9), 3, 3);
    if (!running) {
        p.setPen(QPen(QColor(255, 0, 0), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(6, 26), QPointF(26, 6));
    }
    return pm;
}

} // namespace

QIcon captureIcon(bool running) {
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48}) {
        icon.addPixmap(drawIcon(size, running));
    }
    return icon;
}

} // namespace qs::ui
