#pragma once

#include <QColor>
#include <QImage>
#include <QTest>
#include <QWidget>

namespace qs::test {

// How many pixels of the picture the predicate takes (a QColor in, a bool out).
template <typename Wanted> int pixelsWhere(const QImage& image, Wanted wanted) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            n += wanted(image.pixelColor(x, y)) ? 1 : 0;
        }
    }
    return n;
}

inline int pixelsOf(const QImage& image, const QColor& colour) {
    return pixelsWhere(image, [&colour](const QColor& c) { return c == colour; });
}

// The toolkit's selection blue and its kin: blue well above red and green.
inline bool bluish(const QColor& c) {
    return c.blue() > c.red() + 40 && c.blue() > c.green() + 40;
}

// What a focused field shows over a blink or two of a text cursor: its white pixels (the
// toolkit's cursor, the inverse of a black field) and those of the colour, over six looks.
struct FieldLooks {
    int white = 0;
    int colour = 0;
};
inline FieldLooks watchField(QWidget& field, const QColor& colour) {
    FieldLooks seen;
    for (int i = 0; i < 6; ++i) {
        QTest::qWait(120);
        const QImage image = field.grab().toImage();
        seen.white += pixelsOf(image, Qt::white);
        seen.colour += pixelsOf(image, colour);
    }
    return seen;
}

} // namespace qs::test
