#pragma once

#include <QIcon>

namespace qs::ui {

// The two pictures of the program's icon: "On" while gestures are captured, "Off" while capture
// is stopped. They differ in colour and in the bar across the "Off" one, so they stay apart for
// users who do not tell green from grey.
QIcon captureIcon(bool running);

} // namespace qs::ui
