#pragma once

#include "ui/widgets/PictureBox.h"

#include <QFont>
#include <QFontDatabase>
#include <QImage>

#include <functional>

namespace qs::test {

// The panel's typeface when the system has the font file; the default font otherwise, so the
// tests still run (only the text height changes).
inline QFont panelFont() {
    static const int id = QFontDatabase::addApplicationFont("/usr/share/fonts/truetype/ocr-a/OCRA.ttf");
    QFont font;
    if (id >= 0) {
        font.setFamilies(QFontDatabase::applicationFontFamilies(id));
    }
    font.setPointSizeF(8.25);
    return font;
}

// Counts the pixels of an image that satisfy a predicate.
inline int countPixels(const QImage& image, const std::function<bool(QRgb)>& keep) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            n += keep(image.pixel(x, y)) ? 1 : 0;
        }
    }
    return n;
}

} // namespace qs::test
