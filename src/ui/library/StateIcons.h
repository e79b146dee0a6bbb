#pragma once

#include <QPixmap>

namespace qs::ui {

enum class StateIcon { On, Off };

// The program's own two icons, painted at start: "On" a bright stroke on a lit disc (capture
// running), "Off" a grey disc crossed by a red bar (capture suspended). Any size, square.
QPixmap paintStateIcon(StateIcon which, int size);

} // namespace qs::ui
