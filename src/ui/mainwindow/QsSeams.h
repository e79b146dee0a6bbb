#pragma once

#include <QPoint>
#include <QString>

#include "platform/Geometry.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace qs {
class Clock;
class Dialogs;
class HookLibrary;
} // namespace qs

namespace qs::ui {

// What the main window needs from the rest of the program, one small interface per
// collaborator. None of them holds the thread: a call returns at once and the effect runs on.

// The program's icon in the desktop's notification area (Cls_Systray).
class TrayIcon {
public:
    virtual ~TrayIcon() = default;
    // Shows the icon with the window's icon and the tip. Returns false when the desktop has no
    // notification area: the user has been told, and the window is then the only way back.
    virtual bool CreateIcon(QWidget& window, const QString& tip) = 0;
    virtual void DeleteIcon() = 0;
    // The icon takes the window's current icon ("On" or "Off"). Nothing when there is no icon.
    virtual void Icon(QWidget& window) = 0;
};

// The tray menu mnuMenu (Menu).
class TrayMenu {
public:
    virtual ~TrayMenu() = default;
    // The check mark of mnuPause: while it is set the main window ignores the capture's keys.
    virtual bool pauseChecked() const = 0;
    // Capture was resumed by Ctrl's release: the mark follows.
    virtual void captureResumed() = 0;
    // Opens the menu at a screen point.
    virtual void popup(QPoint screenPos) = 0;
};

// The main window's fades (MainWindowFades).
class WindowFades {
public:
    virtual ~WindowFades() = default;
    // The start-up's fade: in over durationMs, and out to the notification area once that is
    // over when toTray (without one the window stays shown: it is the only way back; a show
    // asked for during the start keeps it too).
    virtual void startUp(int durationMs, bool toTray) = 0;
    // Qs_AnimateWindow_Voir: a duration of 0 means 500 ms.
    virtual void fadeIn(int durationMs) = 0;
    // Qs_AnimateWindow_Cacher (300 ms). A fade-in still running is cut short first.
    virtual void fadeOut() = 0;
    // The hide button's blend-out over durationMs.
    virtual void blendOut(int durationMs) = 0;
};

// The help text rolling in Pictxt (HelpScroller).
class HelpPanel {
public:
    virtual ~HelpPanel() = default;
    // Starts rolling; whenLoopEnds runs once the rolling first pauses or stops, which is when
    // the help button's remaining steps run.
    virtual void start(std::function<void()> whenLoopEnds) = 0;
    virtual void stop() = 0;
    // The next start begins with the first line.
    virtual void resetLineIndex() = 0;
    // A click on the panel: pause or resume.
    virtual void click() = 0;
};

// The About mosaic in Pictxt (MosaicAnimator).
class AboutPanel {
public:
    virtual ~AboutPanel() = default;
    virtual void start() = 0;
    virtual void stop() = 0;
};

// The editor of the selected patron's action (Actions).
class ActionsWindow {
public:
    virtual ~ActionsWindow() = default;
    // Opens it for the patron selected in the list, loading it when it is not loaded.
    virtual void open() = 0;
    // A window that is not open counts as not visible.
    virtual bool isOpenAndVisible() const = 0;
    // Its unload steps; nothing when it is not open.
    virtual void Unload() = 0;
};

// The collaborators that take the main window in their constructors; the window takes them all
// at once through QS::attach, before Form_Load, and they must outlive it.
struct QsParts {
    TrayIcon& trayIcon;
    TrayMenu& trayMenu;
    WindowFades& fades;
    HelpPanel& help;
    AboutPanel& about;
    ActionsWindow& actions;
};

// The services QS is built on.
struct QsServices {
    HookLibrary& hook;
    Dialogs& dialogs;
    Clock& clock;
    std::filesystem::path patronFile;
    // Where OCRAEXT.TTF lies (the program's folder).
    QString fontFolder;
    // The program takes the button grab as soon as the window exists, before the controls are
    // built (the font database they wake is the slowest part of the start); tests leave it to
    // Form_Load.
    bool captureFirst = false;
    // Which of the names the application under a screen point answers to (Desktop::
    // applicationAmong); unset: no application is ever recognised.
    std::function<std::string(ScreenPoint, const std::vector<std::string>&)> applicationAmong = {};
    // Where an end the user did not ask for (a signal, the end of the session) keeps a copy of
    // the patrons when the patron file cannot be written; a private folder in the temporary
    // folder when this one cannot be written either. Empty: the temporary folder only.
    std::filesystem::path rescueFolder = {};
};

} // namespace qs::ui
