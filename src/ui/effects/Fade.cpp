#include "ui/effects/Fade.h"

#include "core/effects/Gradient.h"
#include "ui/effects/PictureSurface.h"
#include "ui/widgets/PictureBox.h"

#include <vector>

namespace qs::ui {

namespace {

QRgb toRgb(std::int32_t packed) {
    return qRgb(packed & 255, (packed >> 8) & 255, (packed >> 16) & 255);
}

// Every device pixel takes the colour its row and column bands give, which is what painting
// the 256 (or 512) boxes one after the other leaves behind, at a fraction of the cost.
void paintPlan(PictureBox& target, const GradientPlan& plan) {
    if (!plan.topToBottom && !plan.leftToRight) {
        return;
    }
    QImage& image = pictureSurface(target);
    const int w = image.width();
    const int h = image.height();
    std::vector<int> columnBand(static_cast<std::size_t>(w));
    for (int x = 0; x < w; ++x) {
        columnBand[static_cast<std::size_t>(x)] = BandAtPixel(x, w);
    }
    for (int y = 0; y < h; ++y) {
        const int rowBand = BandAtPixel(y, h);
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            row[x] = toRgb(ColourAt(plan, rowBand, columnBand[static_cast<std::size_t>(x)]).value_or(0));
        }
    }
    target.update();
}

} // namespace

void FadeColour(PictureBox& target, std::int32_t colour, bool topToBottom, bool leftToRight, bool invert) {
    paintPlan(target, FadeColourPlan(colour, topToBottom, leftToRight, invert));
}

void FadeComponents(PictureBox& target, bool red, bool green, bool blue, bool topToBottom,
                    std::optional<bool> leftToRight, bool invert) {
    paintPlan(target, FadeComponentsPlan(red, green, blue, topToBottom, leftToRight, invert));
}

} // namespace qs::ui
