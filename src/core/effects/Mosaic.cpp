#include "core/effects/Mosaic.h"

#include "core/recognition/Rounding.h"

#include <algorithm>

namespace qs {

MosaicGrid MosaicGridFor(int widthTwips, int heightTwips) {
    const auto cells = [](int twips) { return std::max(0, Nearest(static_cast<double>(twips) / kMosaicCellTwips)); };
    return {cells(heightTwips), cells(widthTwips)};
}

int MosaicGreen(int sampledGreen, bool negative) {
    const int g = std::clamp(sampledGreen, 0, 255);
    if (negative) {
        return 255 - g;
    }
    return std::max(g, 50);
}

void MosaicPhase::frameDone() {
    ++m_frames;
    if (m_frames > kMosaicFramesPerPhase - 1) {
        m_frames = 0;
        m_negative = !m_negative;
    }
}

} // namespace qs
