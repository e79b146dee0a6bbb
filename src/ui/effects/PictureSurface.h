#pragma once

#include "ui/widgets/PictureBox.h"

#include <QImage>

namespace qs::ui {

// The picture box's persistent image, sized to the box and in 32-bit RGB so effects can
// write whole rows of pixels. Nothing visible is drawn.
inline QImage& pictureSurface(PictureBox& box) {
    box.fillBox(QRectF(), box.backColor()); // an empty box: only makes the image follow the size
    QImage& image = box.image();
    if (image.format() != QImage::Format_RGB32) {
        const qreal dpr = image.devicePixelRatio();
        image = image.convertToFormat(QImage::Format_RGB32);
        image.setDevicePixelRatio(dpr);
    }
    return image;
}

} // namespace qs::ui
