#pragma once

#include <QString>

namespace qs::ui {
class QS;
}

// Desktop tests follow the status line through a file named by QS_STATUS_LOG, one line per
// change (line breaks as " / "). Without the variable nothing is written.
void logStatusChanges(qs::ui::QS& window, const QString& path);
