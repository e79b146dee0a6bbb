#include "ui/overlay/FeedbackPopup.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <algorithm>

namespace qs::ui {

namespace {

constexpr int kFontPixels = 13;
constexpr int kPadding = 6;
constexpr QPoint kBesidePointer{16, 20};

} // namespace

FeedbackPopup::FeedbackPopup()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::X11BypassWindowManagerHint | Qt::WindowTransparentForInput |
                           Qt::WindowDoesNotAcceptFocus),
      m_hide(this) {
    setObjectName(QStringLiteral("Retour"));
    setWindowTitle(QStringLiteral("Retour"));
    m_hide.setObjectName(QStringLiteral("TimerRetour"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    QFont f(QStringLiteral("OCR A Extended"));
    f.setPixelSize(kFontPixels);
    setFont(f);
    m_hide.setSingleShot(true);
    m_hide.setInterval(kShownMs);
    connect(&m_hide, &QTimer::timeout, this, &QWidget::hide);
}

void FeedbackPopup::setFontFamily(const QString& family) {
    if (!family.isEmpty()) {
        QFont f = font();
        f.setFamily(family);
        setFont(f);
    }
}

void FeedbackPopup::say(const QString& text, const QColor& colour, const QColor& accent, QPoint pointer) {
    m_text = text;
    m_colour = colour;
    m_accent = accent;
    const QSize size = fontMetrics().size(0, text) + QSize(2 * kPadding, 2 * kPadding);
    QRect place(pointer + kBesidePointer, size);
    if (const QScreen* screen = QGuiApplication::screenAt(pointer)) {
        const QRect area = screen->geometry();
        // Near a right or bottom edge the line goes to the other side of the pointer.
        if (place.right() > area.right()) {
            place.moveRight(pointer.x() - kBesidePointer.x());
        }
        if (place.bottom() > area.bottom()) {
            place.moveBottom(pointer.y() - kBesidePointer.y());
        }
        place.moveLeft(std::max(place.left(), area.left()));
        place.moveTop(std::max(place.top(), area.top()));
    }
    setGeometry(place);
    show();
    raise();
    update();
    m_hide.start();
}

void FeedbackPopup::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    p.setPen(m_accent);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setPen(m_colour);
    p.drawText(rect(), Qt::AlignCenter, m_text);
}

} // namespace qs::ui
