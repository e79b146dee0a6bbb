#pragma once

#include <cstdint>

namespace qs::ui {

// What the tray menu asks of the main window. The main window implements it.
class TrayHost {
public:
    virtual ~TrayHost() = default;
    virtual bool isMainWindowVisible() const = 0;
    // Qs_AnimateWindow_Voir with duration 0 (500 ms).
    virtual void showMainWindow() = 0;
    // The main window's icon becomes "On" (running) or "Off" and is handed to the tray icon.
    virtual void showCaptureIcon(bool running) = 0;
    virtual std::int32_t themeColour() const = 0;
    virtual void setThemeColour(std::int32_t colour) = 0;
    virtual void coloriser(std::int32_t colour) = 0;
    virtual void FillThumbnailList() = 0;
    // Runs the Actions window's unload steps if it is open; nothing otherwise.
    virtual void unloadActions() = 0;
    // Unloads the main window, which ends the program.
    virtual void unloadMainWindow() = 0;
};

} // namespace qs::ui
