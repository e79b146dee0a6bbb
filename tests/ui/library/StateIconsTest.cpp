#include "ui/library/StateIcons.h"

#include <gtest/gtest.h>

namespace qs::ui {
namespace {

// The icon set paints on demand: every size a window manager or panel may ask for must come out
// at that size and be the same picture the program paints itself.
TEST(StateIcons, EverySizeIsPaintedAtThatSizeWhenAskedFor) {
    for (const StateIcon which : {StateIcon::On, StateIcon::Off}) {
        const QIcon icon = stateIconSet(which);
        QList<QSize> wanted;
        for (const int size : kStateIconSizes) {
            wanted.append(QSize(size, size));
        }
        EXPECT_EQ(icon.availableSizes(), wanted);
        for (const int size : kStateIconSizes) {
            SCOPED_TRACE(size);
            const QImage got = icon.pixmap(QSize(size, size)).toImage();
            EXPECT_EQ(got.size(), QSize(size, size));
            EXPECT_EQ(got, paintStateIcon(which, size).toImage());
        }
    }
    EXPECT_NE(stateIconSet(StateIcon::On).pixmap(32).toImage(), stateIconSet(StateIcon::Off).pixmap(32).toImage());
}

} // namespace
} // namespace qs::ui
