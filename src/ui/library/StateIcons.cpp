#include "ui/library/StateIcons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace qs::ui {

QPixmap paintStateIcon(StateIcon which, int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    const QRectF disc(s * 0.06, s * 0.06, s * 0.88, s * 0.88);
    const bool on = which == StateIcon::On;
    p.setPen(QPen(on ? QColor(0, 255, 0) : QColor(150, 150, 150), s / 12.0));
    p.setBrush(on ? QColor(0, 64, 0) : QColor(40, 40, 40));
    p.drawEllipse(disc);
    // A quill-like stroke: the gesture that the program waits for.
    QPainterPath stroke;
    stroke.moveTo(s * 0.25, s * 0.68);
    stroke.cubicTo(s * 0.35, s * 0.20, s * 0.55, s * 0.85, s * 0.75, s * 0.30);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(on ? QColor(0, 255, 0) : QColor(110, 110, 110), s / 10.0, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(stroke);
    if (!on) {
        p.setPen(QPen(QColor(230, 30, 30), s / 8.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(s * 0.22, s * 0.22), QPointF(s * 0.78, s * 0.78));
    }
    return pm;
}

namespace {

// Paints each size when it is asked for and keeps none: eight sizes of two icons held for the
// whole run weighed three quarters of a megabyte, for pictures a window manager or a panel
// copies once when the icon changes.
class StateIconEngine final : public QIconEngine {
public:
    explicit StateIconEngine(StateIcon which) : m_which(which) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
        const int side = std::min(rect.width(), rect.height());
        painter->drawPixmap(QRect(rect.topLeft(), QSize(side, side)), paintStateIcon(m_which, side));
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
        return paintStateIcon(m_which, std::min(size.width(), size.height()));
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int side = std::min(size.width(), size.height());
        return {side, side};
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (const int size : kStateIconSizes) {
            sizes.append(QSize(size, size));
        }
        return sizes;
    }
    QIconEngine* clone() const override { return new StateIconEngine(m_which); }
    QString key() const override { return QStringLiteral("qs-state-icon"); }

private:
    StateIcon m_which;
};

} // namespace

QIcon stateIconSet(StateIcon which) {
    return QIcon(new StateIconEngine(which));
}

} // namespace qs::ui
