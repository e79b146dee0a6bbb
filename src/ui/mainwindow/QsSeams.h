#pragma once

#include "ui/library/PatronSlots.h"

#include <QPoint>
#include <QPointF>
#include <QString>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace qs {
class Clock;
class Dialogs;
class HookLibrary;
} // namespace qs

namespace qs::ui {

class PictureBox;
class QS;

// What the main window needs from the rest of the program. Every member left empty gets a
// plain stand-in inside QS (noted on each member), so the window also works on its own.

// The notification-area icon, its menu, the window animations, the Actions window and the
// snapping drag.
struct QsShellSeams {
    // Cls_Systray.CreateIcon(window, tip) at load and DeleteIcon at unload. Stand-in: nothing.
    std::function<void(QS&, const QString& tip)> createTrayIcon;
    std::function<void()> deleteTrayIcon;
    // Cls_Systray.Icon: called right after the window's own icon was set to "On" or "Off"
    // (QS::windowIcon()). Stand-in: nothing.
    std::function<void(QS&)> setTrayIcon;
    // The check mark of mnuPause (Menu::pauseChecked). Stand-in: QS::setPausedStandIn().
    std::function<bool()> isPaused;
    // Capture was resumed by Ctrl's release: the mark of mnuPause follows (Menu::captureResumed).
    // Stand-in: nothing.
    std::function<void()> captureResumed;
    // mnuMenu as a modal pop-up at a screen point. Stand-in: nothing.
    std::function<void(QPoint screenPos)> popupTrayMenu;
    // Qs_AnimateWindow_Voir(duration; 0 means 500) and Qs_AnimateWindow_Cacher (300 ms).
    // Stand-ins: plain show / hide.
    std::function<void(QS&, int durationMs)> showAnimated;
    std::function<void(QS&)> hideAnimated;
    // The hide button's blend-out over durationMs. Stand-in: plain hide.
    std::function<void(QS&, int durationMs)> hideBlend;
    // The Actions window: open (loading it if needed) for the selected patron, whether it is
    // open and visible (a window that is not open counts as not visible), and close it.
    // Stand-ins: a hint in the status line / false / nothing.
    std::function<void()> openActionsWindow;
    std::function<bool()> isActionsWindowVisible;
    std::function<void()> closeActionsWindow;
    // DragMainWindow(X, Y): the pointer in the moved-over control's logical pixels; the press
    // position is QS::pressPosition(). Stand-in: a plain move by the pointer's offset.
    std::function<void(QS&, QPointF pos)> dragMainWindow;
};

// The two animated panels of Pictxt.
struct QsEffectSeams {
    // Help scroller in Pictxt: start, stop, "start again from the first line" and a click on the
    // panel (pause or resume). The rolling does not hold the thread: start returns at once and
    // calls whenLoopEnds once the rolling first pauses or stops, which is when the help button's
    // remaining steps run. Stand-ins: nothing (the panel stays empty, the steps run at once).
    std::function<void(QS&, std::function<void()> whenLoopEnds)> startHelp;
    std::function<void(QS&)> stopHelp;
    std::function<void()> resetHelpLine;
    std::function<void()> clickHelp;
    // About mosaic in Pictxt. Stand-ins: nothing.
    std::function<void(QS&)> startAbout;
    std::function<void(QS&)> stopAbout;
};

// The services QS is built on.
struct QsServices {
    HookLibrary& hook;
    Dialogs& dialogs;
    Clock& clock;
    std::filesystem::path patronFile;
    // Where OCRAEXT.TTF lies (the program's folder).
    QString fontFolder;
    // ActionDispatcher::RunAction(action, &slot). Stand-in: nothing runs.
    std::function<void(const std::string& action, const Patron* patron)> runAction;
    // Ends the event loop once the window has unloaded. Stand-in: QCoreApplication::quit.
    std::function<void()> endProgram;
};

} // namespace qs::ui
