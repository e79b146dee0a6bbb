#pragma once

#include <cstdint>
#include <string_view>

namespace qs {

// The About picture is rebuilt from these characters, one per 5 × 5 pixel cell.
inline constexpr std::string_view kMosaicAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
inline constexpr int kMosaicCellTwips = 75;
inline constexpr int kMosaicCellPixels = 5;
// The work surface the picture is stretched onto, in twips.
inline constexpr int kMosaicSurfaceWidthTwips = 4930;
inline constexpr int kMosaicSurfaceHeightTwips = 2745;
// A phase lasts this many frames before the picture flips between positive and negative.
inline constexpr int kMosaicFramesPerPhase = 13;

struct MosaicGrid {
    int rows;
    int columns;
};

// Rows and columns of 75-twip cells over a surface, each the nearest whole count.
MosaicGrid MosaicGridFor(int widthTwips, int heightTwips);

// The green of the character printed for a sampled pixel's green channel: in the positive
// phase at least 50, so dark cells still show a faint character; in the negative 255 − g.
int MosaicGreen(int sampledGreen, bool negative);

// The frame counter and the phase (`Check1`). A start resets the phase only, so the first
// phase after a restart may be shorter.
class MosaicPhase {
public:
    bool negative() const { return m_negative; }
    int frameCounter() const { return m_frames; }
    void start() { m_negative = false; }
    // Counts a finished frame; after the 13th of a phase the phase flips.
    void frameDone();

private:
    std::int16_t m_frames = 0;
    bool m_negative = false;
};

} // namespace qs
