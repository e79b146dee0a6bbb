#pragma once

#include "core/effects/Mosaic.h"
#include "ui/mainwindow/QsSeams.h"

#include <QFont>
#include <QImage>
#include <QObject>
#include <QStaticText>
#include <QTimer>

#include <array>
#include <random>

namespace qs::ui {

class PictureBox;

// The About panel's animation: the About picture rebuilt five times a second from random
// letters and digits in shades of green, printed into the target (the panel) without ever
// clearing it, flipping between positive and negative every 13 frames.
class MosaicAnimator : public QObject, public AboutPanel {
    Q_OBJECT
public:
    // The target must outlive this object. Nothing is drawn or decoded before the first start.
    explicit MosaicAnimator(PictureBox& target, QObject* parent = nullptr);

    // Positive phase, the picture stretched afresh onto the work surface, the frame timer on.
    // Call it after the panel has been shown and cleared.
    void start() override;
    // The timer stops; phase and frame counter keep their state. The work surface, which the next
    // start paints whole, is let go.
    void stop() override;
    // One frame: 37 × 66 cells sampled from the work surface and printed into the target.
    void frame();

    bool isRunning() const { return m_TmrPic.isActive(); }
    // The phase (`Check1`): true while the picture is shown in negative.
    bool negativePhase() const { return m_phase.negative(); }
    // Replaces the About picture (`PicScr`, the compiled-in one when never set); used from the
    // next start.
    void setPicture(const QImage& picture) { m_PicScr = picture; }
    // The work surface (`PicTmp`) the frames sample; empty while the animation is stopped.
    const QImage& workSurface() const { return m_PicTmp; }

    // The About picture compiled into the program; a black picture and a warning if missing.
    static QImage aboutPicture();

private:
    PictureBox& m_target;
    QImage m_PicScr;
    QImage m_PicTmp;
    MosaicPhase m_phase;
    QTimer m_TmrPic;
    std::mt19937 m_random;
    std::uniform_int_distribution<int> m_pick{0, static_cast<int>(kMosaicAlphabet.size()) - 1};
    std::array<QStaticText, kMosaicAlphabet.size()> m_glyphs;
    QFont m_glyphFont;
    bool m_glyphsReady = false;
};

} // namespace qs::ui
