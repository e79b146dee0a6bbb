#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace qs {

// The accent colour at every start: pure green. It is never persisted.
inline constexpr std::int32_t kDefaultThemeColour = 65280;

// Splits a packed colour (red + 256 × green + 65536 × blue) with floor division, so values
// outside 0..16777215 still give a definite (if out-of-range) channel each.
void SplitColour(std::int32_t colour, std::int32_t& red, std::int32_t& green, std::int32_t& blue);

// The gradient surface is 512 × 512 units whatever its size; 256 bands of 2 units cover it.
inline constexpr int kGradientUnits = 512;
inline constexpr int kGradientBandCount = 256;

// What one fill paints: which channels ramp, in which directions, and which way round.
struct GradientPlan {
    bool red = false;
    bool green = false;
    bool blue = false;
    bool topToBottom = false;
    bool leftToRight = false;
    bool invert = true;
};

// FadeColour: a channel takes part when it is non-zero in colour (presence, not intensity).
// The colour is only read: resetting it for white would blacken every later accent.
GradientPlan FadeColourPlan(std::int32_t colour, bool topToBottom, bool leftToRight, bool invert = true);
// FadeComponents: neither red nor green named means blue; a missing leftToRight is the
// negation of topToBottom, and with neither direction the ramp runs left to right.
GradientPlan FadeComponentsPlan(bool red, bool green, bool blue, bool topToBottom, std::optional<bool> leftToRight,
                                bool invert = true);

// The packed colour of band i (0 = top or left): v = 255 − i with invert, else i, in each
// channel that takes part.
std::int32_t BandColour(const GradientPlan& plan, int band);

// The band a pixel of a surface `pixelCount` pixels long falls in. Sample points spread from
// the first unit to the last, so the first pixel always shows the first band and the last
// pixel the last one, even on a bar a few pixels high; at 512 pixels each band is 2 pixels.
int BandAtPixel(int pixel, int pixelCount);

// The colour a point ends with after a fill has painted its boxes, 2 units wide, in order: for
// each band the horizontal one (top to bottom) and then the vertical one (left to right), so a
// point ends with the later of its two bands. Given the band of its row and of its column;
// nullopt when no box covers it (no direction at all).
std::optional<std::int32_t> ColourAt(const GradientPlan& plan, int rowBand, int columnBand);

} // namespace qs
