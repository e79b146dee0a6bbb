#include "ui/overlay/Trail.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPathStroker>
#include <QPaintEvent>
#include <QScreen>

namespace qs::ui {

Trail::Trail(bool translucent)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::X11BypassWindowManagerHint | Qt::WindowTransparentForInput |
                           Qt::WindowDoesNotAcceptFocus),
      m_translucent(translucent) {
    setObjectName(QStringLiteral("Trace"));
    setWindowTitle(QStringLiteral("Trace"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    if (m_translucent) {
        setAttribute(Qt::WA_TranslucentBackground);
    } else {
        setAttribute(Qt::WA_NoSystemBackground);
    }
    m_reshape.setSingleShot(true);
    m_reshape.setInterval(kReshapeMs);
    connect(&m_reshape, &QTimer::timeout, this, [this] { setMask(m_shape); });
    m_leave.setSingleShot(true);
    connect(&m_leave, &QTimer::timeout, this, &Trail::cancel);
}

QRect Trail::segmentBox(QPoint from, QPoint to) const {
    const int margin = kPenWidth;
    return QRect(from, to).normalized().adjusted(-margin, -margin, margin, margin).translated(-pos());
}

void Trail::begin(QPoint at) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    setGeometry(screen != nullptr ? screen->virtualGeometry() : QRect(0, 0, 1, 1));
    m_path = QPainterPath(QPointF(at - pos()));
    m_last = at;
    m_drawing = true;
    m_leaving = false;
    m_leave.stop();
    m_unpainted = true;
    if (!m_translucent) {
        // Never an empty mask: that would mean no shape at all, a window over the whole desktop.
        m_shape = QRegion(QRect(at - pos() - QPoint(kPenWidth / 2, kPenWidth / 2), QSize(kPenWidth, kPenWidth)));
        setMask(m_shape);
    }
    show();
    raise();
    update(segmentBox(at, at));
}

void Trail::extend(QPoint to) {
    if (!m_drawing || to == m_last) {
        return;
    }
    const QRect box = segmentBox(m_last, to);
    m_path.lineTo(QPointF(to - pos()));
    if (!m_translucent) {
        // The shape is the drawn line itself, so nothing around it hides the desktop.
        QPainterPath segment(QPointF(m_last - pos()));
        segment.lineTo(QPointF(to - pos()));
        QPainterPathStroker stroker;
        stroker.setWidth(kPenWidth);
        stroker.setCapStyle(Qt::RoundCap);
        m_shape += QRegion(stroker.createStroke(segment).toFillPolygon().toPolygon(), Qt::WindingFill);
        // One new shape per frame at most: a fast hand sends far more points than that.
        if (!m_reshape.isActive()) {
            m_reshape.start();
        }
    }
    m_last = to;
    m_unpainted = true;
    update(box);
}

void Trail::end() {
    if (!m_drawing) {
        return;
    }
    m_drawing = false;
    if (!m_unpainted) {
        cancel();
        return;
    }
    // The shape waiting for its frame is the one the last paint shows.
    if (m_reshape.isActive()) {
        m_reshape.stop();
        setMask(m_shape);
    }
    m_leaving = true;
    m_leave.start(kLeaveAtMostMs);
    // Painted now, not when the event loop next gets to it: updates of points outside the shape
    // set so far were clipped to that shape and would bring no paint at all.
    repaint(m_translucent ? m_path.boundingRect().toAlignedRect().adjusted(-kPenWidth, -kPenWidth, kPenWidth, kPenWidth)
                          : m_shape.boundingRect());
}

void Trail::cancel() {
    m_drawing = false;
    m_leaving = false;
    m_leave.stop();
    m_reshape.stop();
    hide();
    m_path = QPainterPath();
}

void Trail::paintEvent(QPaintEvent* event) {
    m_unpainted = false;
    if (m_leaving) {
        // This frame stays on screen for one frame's time.
        m_leave.start(kReshapeMs);
    }
    QPainter p(this);
    p.setClipRegion(event->region());
    if (m_translucent) {
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(event->rect(), Qt::transparent);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    } else {
        // The shape is the line: everything inside it is the line's colour.
        p.fillRect(event->rect(), m_colour);
        return;
    }
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(m_colour, kPenWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(m_path);
}

} // namespace qs::ui
