#pragma once

#include "ui/common/StatusKind.h"

#include <QRect>
#include <QString>

#include <cstdint>

namespace qs {
struct PatronTable;
}

namespace qs::ui {

class PatronListAccess;

// What the Actions window needs of the main window. The main window implements it.
class ActionsHost {
public:
    virtual ~ActionsHost() = default;
    virtual PatronListAccess& patronList() = 0;
    virtual PatronTable& patronTable() = 0;
    virtual std::int32_t themeColour() const = 0;
    // The main window's frame in screen pixels; the Actions window opens at its top-left corner.
    virtual QRect mainWindowGeometry() const = 0;
    // The family the main window installed from OCRAEXT.TTF beside the program; empty when that
    // failed (the main window has said so), and the typeface is then asked for by name.
    virtual QString displayFontFamily() const = 0;
    // The main window's icon becomes "On" (running) or "Off" and is handed to the tray icon.
    // When running, the tray menu's "Pause" mark is cleared as well: capture really runs.
    virtual void showCaptureIcon(bool running) = 0;
    // Writes into the main window's status line lblinfo, in the colour of its kind.
    virtual void setStatusText(const QString& text, StatusKind kind) = 0;
};

} // namespace qs::ui
