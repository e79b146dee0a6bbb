#pragma once

#include <QCursor>

namespace qs::ui {

// The pointer shown over the choices and commands: a green arrow with a stroke beside it.
QCursor choiceCursor();

} // namespace qs::ui
