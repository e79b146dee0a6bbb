#include "ui/widgets/Controls.h"

#include <QFontInfo>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolTip>

#include <algorithm>
#include <utility>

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

void Label::setFitting(int minPixels) {
    m_fitMinPixels = std::max(1, minPixels);
    setWordWrap(true);
    update();
}

void Label::setLineColours(std::vector<QColor> colours) {
    m_lineColours = std::move(colours);
    update();
}

QRect Label::fitBox() const {
    QRect box = contentsRect();
    // A label reaching past its parent's edge shows only the part inside.
    if (const QWidget* parent = parentWidget()) {
        box &= QRect(mapFromParent(QPoint(0, 0)), parent->size());
    }
    return box;
}

void Label::layOut(QTextDocument& doc, const QFont& font) const {
    doc.setDocumentMargin(0);
    doc.setDefaultFont(font);
    QTextOption option(alignment() & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    doc.setDefaultTextOption(option);
    QTextCursor cursor(&doc);
    const QStringList lines = text().split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            cursor.insertBlock();
        }
        QTextCharFormat format;
        const auto k = static_cast<std::size_t>(i);
        format.setForeground(k < m_lineColours.size() ? m_lineColours[k] : palette().color(QPalette::WindowText));
        cursor.insertText(lines[i], format);
    }
    doc.setTextWidth(fitBox().width());
}

Label::Fit Label::fit() const {
    QFont shown = font();
    if (m_fitMinPixels == 0) {
        return {shown, true};
    }
    const int height = fitBox().height();
    for (int pixels = std::max(QFontInfo(font()).pixelSize(), m_fitMinPixels); pixels >= m_fitMinPixels; --pixels) {
        shown.setPixelSize(pixels);
        QTextDocument doc;
        layOut(doc, shown);
        if (doc.size().height() <= height) {
            return {shown, true};
        }
    }
    return {shown, false};
}

void Label::paintEvent(QPaintEvent* event) {
    if (m_fitMinPixels == 0) {
        QLabel::paintEvent(event);
        return;
    }
    const Fit f = fit();
    QTextDocument doc;
    layOut(doc, f.font);
    const QRect box = fitBox();
    int top = box.top();
    const int spare = box.height() - static_cast<int>(doc.size().height());
    if ((alignment() & Qt::AlignVCenter) != 0 && spare > 0) {
        top += spare / 2;
    } else if ((alignment() & Qt::AlignBottom) != 0 && spare > 0) {
        top += spare;
    }
    QPainter p(this);
    p.setClipRect(box);
    p.translate(box.left(), top);
    doc.drawContents(&p);
}

bool Label::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip && m_fitMinPixels != 0 && toolTip().isEmpty()) {
        if (!fit().whole) {
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QLabel::event(event);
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
