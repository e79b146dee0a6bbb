#pragma once

#include <QPointF>

class QWidget;

namespace qs::ui {

// Moves the main window for a drag: press and pointer are in the pressed control's logical
// pixels. The snapping rule works in twips over the screen the window is on.
void DragMainWindowOnScreen(QWidget& window, QPointF press, QPointF pointer);

} // namespace qs::ui
