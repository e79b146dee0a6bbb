#include "ui/effects/MosaicAnimator.h"

#include "ui/effects/PictureSurface.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/Twips.h"

#include <QImageReader>
#include <QPainter>

namespace qs::ui {

namespace {

constexpr int kFrameMs = 200;
constexpr const char* kAboutPicturePath = ":/effects/about.png";

} // namespace

MosaicAnimator::MosaicAnimator(PictureBox& target, QObject* parent)
    : QObject(parent), m_target(target), m_random(std::random_device{}()) {
    m_TmrPic.setInterval(kFrameMs);
    connect(&m_TmrPic, &QTimer::timeout, this, &MosaicAnimator::frame);
}

QImage MosaicAnimator::aboutPicture() {
    // Our own PNG, read by Qt's built-in reader: guessing the format would load every image
    // plugin to ask it, and the program would keep them all until it ends.
    QImageReader reader(QString::fromLatin1(kAboutPicturePath), "png");
    reader.setAutoDetectImageFormat(false);
    QImage picture = reader.read();
    if (picture.isNull()) {
        qWarning("Quillstorm: the About picture %s is missing; the About panel shows a dark mosaic.",
                 kAboutPicturePath);
        picture = QImage(207, 184, QImage::Format_RGB32);
        picture.fill(Qt::black);
    }
    return picture;
}

void MosaicAnimator::start() {
    m_phase.start();
    m_PicTmp = QImage(twips(kMosaicSurfaceWidthTwips), twips(kMosaicSurfaceHeightTwips), QImage::Format_RGB32);
    {
        QPainter p(&m_PicTmp);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(m_PicTmp.rect(), m_PicScr.isNull() ? aboutPicture() : m_PicScr);
    }
    m_TmrPic.start();
}

void MosaicAnimator::stop() {
    m_TmrPic.stop();
    // Every start paints the whole work surface afresh, so what it held is never seen again:
    // the surface, the decoded picture and the laid-out characters go with the panel.
    m_PicTmp = QImage();
    m_glyphs.fill(QStaticText());
    m_glyphsReady = false;
}

void MosaicAnimator::frame() {
    const QFont font = m_target.textFont();
    if (!m_glyphsReady || m_glyphFont != font) {
        // Each character is laid out once per font; a frame then only places and colours them.
        m_glyphFont = font;
        for (std::size_t i = 0; i < m_glyphs.size(); ++i) {
            m_glyphs[i] = QStaticText(QString(QChar::fromLatin1(kMosaicAlphabet[i])));
            m_glyphs[i].setPerformanceHint(QStaticText::AggressiveCaching);
            m_glyphs[i].prepare(QTransform(), font);
        }
        m_glyphsReady = true;
    }

    const MosaicGrid grid = MosaicGridFor(kMosaicSurfaceWidthTwips, kMosaicSurfaceHeightTwips);
    const bool negative = m_phase.negative();
    QImage& surface = pictureSurface(m_target);
    {
        QPainter p(&surface);
        p.setFont(font);
        for (int r = 0; r < grid.rows; ++r) {
            const int y = r * kMosaicCellPixels;
            if (y >= m_PicTmp.height()) {
                break;
            }
            const auto* sampled = reinterpret_cast<const QRgb*>(m_PicTmp.constScanLine(y));
            for (int c = 0; c < grid.columns; ++c) {
                const int x = c * kMosaicCellPixels;
                if (x >= m_PicTmp.width()) {
                    break;
                }
                p.setPen(QColor(0, MosaicGreen(qGreen(sampled[x]), negative), 0));
                p.drawStaticText(x, y, m_glyphs[static_cast<std::size_t>(m_pick(m_random))]);
            }
        }
    }
    m_phase.frameDone();
    m_target.update();
}

} // namespace qs::ui
