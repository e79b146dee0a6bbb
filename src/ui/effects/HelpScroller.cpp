#include "ui/effects/HelpScroller.h"

#include "ui/effects/PictureSurface.h"
#include "ui/widgets/PictureBox.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace qs::ui {

HelpScroller::HelpScroller(PictureBox& target, Clock& clock, QObject* parent)
    : QObject(parent), m_target(target), m_clock(clock) {
    m_timer.setInterval(kScrollPassMs);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &HelpScroller::pass);
}

void HelpScroller::start() {
    const QFontMetricsF metrics(m_target.textFont());
    m_state.start(m_target.width(), m_target.height(), metrics.height());
    m_started = true;
    m_timer.start();
}

void HelpScroller::start(std::function<void()> whenLoopEnds) {
    if (whenLoopEnds) {
        connect(this, &HelpScroller::loopEnded, this, std::move(whenLoopEnds), Qt::SingleShotConnection);
    }
    start();
}

void HelpScroller::stop() {
    const bool wasRunning = m_timer.isActive();
    m_timer.stop();
    m_state.stop();
    m_started = false;
    if (wasRunning) {
        emit loopEnded();
    }
}

void HelpScroller::click() {
    const bool running = m_state.click();
    if (!m_started) {
        return;
    }
    if (running) {
        m_timer.start();
    } else {
        m_timer.stop();
        emit loopEnded();
    }
}

void HelpScroller::pass() {
    if (const auto step = m_state.pass(m_clock.tickCount())) {
        paint(*step);
    }
}

void HelpScroller::paint(const ScrollStep& step) {
    QImage& image = pictureSurface(m_target);
    const PixelRect& lr = step.lineRect;
    if (!step.text.empty()) {
        QPainter p(&image);
        const QRect rect(lr.left, lr.top, lr.right - lr.left, lr.bottom - lr.top);
        p.setClipRect(rect);
        const QString line = QString::fromStdString(step.text);
        p.setFont(HelpLineFont(m_target.textFont(), line, rect.width()));
        p.setPen(m_target.foreColor());
        p.drawText(rect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, line);
    }

    // Roll the scroll rectangle up by one logical pixel, in device pixels, clipped to it.
    const qreal dpr = image.devicePixelRatio();
    const auto device = [dpr](int v) { return static_cast<int>(std::lround(v * dpr)); };
    const PixelRect& sr = m_state.ScrollRect();
    const int left = std::clamp(device(sr.left), 0, image.width());
    const int right = std::clamp(device(sr.right), left, image.width());
    const int top = std::clamp(device(sr.top), 0, image.height());
    const int bottom = std::clamp(device(sr.bottom), top, image.height());
    const int shift = std::max(1, device(1));
    const auto bytes = static_cast<std::size_t>(right - left) * sizeof(QRgb);
    for (int y = top; y + shift < bottom; ++y) {
        std::memcpy(reinterpret_cast<QRgb*>(image.scanLine(y)) + left,
                    reinterpret_cast<const QRgb*>(image.constScanLine(y + shift)) + left, bytes);
    }

    // Clear the panel's bottom row in the background colour.
    const QRgb back = m_target.backColor().rgb();
    for (int y = std::max(0, image.height() - shift); y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::fill(row, row + image.width(), back);
    }
    m_target.update();
}

QFont HelpLineFont(const QFont& panelFont, const QString& line, int stripWidth) {
    QFont font = panelFont;
    const int stretch = panelFont.stretch() > 0 ? panelFont.stretch() : 100;
    const double advance = QFontMetricsF(panelFont).horizontalAdvance(line);
    if (advance > stripWidth && stripWidth > 0) {
        font.setStretch(std::max(1, static_cast<int>(stretch * stripWidth / advance)));
    }
    return font;
}

QString PictxtHoverText(bool helpShown, bool aboutShown) {
    if (helpShown) {
        return QString::fromUtf8("Recliquez sur 'Aides' ou sur le texte pour basculer le défilement.");
    }
    if (aboutShown) {
        return QString::fromUtf8("Recliquez sur 'à propos'");
    }
    return {};
}

} // namespace qs::ui
