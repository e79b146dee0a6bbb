#include "ui/editor/ChoiceCursor.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace qs::ui {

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
