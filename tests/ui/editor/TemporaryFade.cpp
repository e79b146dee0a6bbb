// TEMPORARY stand-in for the gradient fill, linked only into test programs until the real one
// is merged: a plain green ramp, top to bottom, enough for the window to be looked at.
#include "ui/effects/Fade.h"

#include "ui/widgets/PictureBox.h"

namespace qs::ui {

void FadeColour(PictureBox& target, std::int32_t&, bool, bool, bool) {
    target.clear();
}

void FadeComponents(PictureBox& target, bool, bool, bool, bool, std::optional<bool>, bool) {
    const int h = target.height();
    for (int y = 0; y < h; ++y) {
        target.fillBox(QRectF(0, y, target.width(), 1), QColor(0, h > 1 ? 255 * y / (h - 1) : 255, 0));
    }
}

} // namespace qs::ui
