#pragma once

#include <QIcon>
#include <QPixmap>

namespace qs::ui {

enum class StateIcon { On, Off };

// The program's own two icons, painted at start: "On" a bright stroke on a lit disc (capture
// running), "Off" a grey disc crossed by a red bar (capture suspended). Any size, square.
QPixmap paintStateIcon(StateIcon which, int size);

// The sizes the program's icon is painted at, for window managers, panels and the icon theme.
inline constexpr int kStateIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// The icon at every size of kStateIconSizes, so that each desktop takes a sharp one (the
// window's _NET_WM_ICON carries them all), each painted when it is asked for.
QIcon stateIconSet(StateIcon which);

} // namespace qs::ui
