#include "ui/shell/MainWindowDrag.h"

#include "core/shell/DragSnap.h"
#include "ui/widgets/Twips.h"

#include <QScreen>
#include <QWidget>

namespace qs::ui {

void DragMainWindowOnScreen(QWidget& window, QPointF press, QPointF pointer) {
    constexpr double t = kTwipsPerPixel;
    const QScreen* screen = window.screen();
    const QRect area = screen != nullptr ? screen->geometry() : QRect(0, 0, 1024, 768);
    DragGeometry g;
    g.windowLeft = window.x() * t;
    g.windowTop = window.y() * t;
    g.windowWidth = window.width() * t;
    g.windowHeight = window.height() * t;
    g.screenLeft = area.left() * t;
    g.screenTop = area.top() * t;
    g.screenWidth = area.width() * t;
    g.screenHeight = area.height() * t;
    g.twipsPerPixelX = t;
    const DragPosition to = DragMainWindow(g, static_cast<float>(press.x() * t), static_cast<float>(press.y() * t),
                                           static_cast<float>(pointer.x() * t), static_cast<float>(pointer.y() * t));
    window.move(twips(to.left), twips(to.top));
}

} // namespace qs::ui
