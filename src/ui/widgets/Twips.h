#pragma once

#include <QRect>

namespace qs::ui {

// Window geometry is given in twips; at 96 dpi 15 twips make one logical pixel. Qt scales
// logical pixels to the screen's device pixels, so HiDPI screens stay sharp.
inline constexpr int kTwipsPerPixel = 15;

// Nearest logical pixel, halves away from zero; positions left of or above the screen's origin
// (a window dragged past an edge, a monitor on the left) round the same way as the others.
constexpr int twips(int t) {
    return t >= 0 ? (t + kTwipsPerPixel / 2) / kTwipsPerPixel : -((-t + kTwipsPerPixel / 2) / kTwipsPerPixel);
}

inline QRect twipsRect(int left, int top, int width, int height) {
    return {twips(left), twips(top), twips(width), twips(height)};
}

} // namespace qs::ui
