#pragma once

#include "ui/mainwindow/QsSeams.h"

#include <functional>

class QWidget;

namespace qs::ui {

// The main window's fades, with the one ordering the start-up needs: its fade-out follows the
// fade-in instead of cutting it short, while an unload during that fade-in cuts it short and gets
// its own closing fade.
class MainWindowFades final : public WindowFades {
public:
    // The window must outlive this object. inTray (when given) tells whether the notification
    // area holds the program's icon now; without it a hide would leave the window out of reach,
    // so the window is minimised instead, and the next fade-in brings it back.
    explicit MainWindowFades(QWidget& window, std::function<bool()> inTray = {});

    void startUp(int durationMs, bool toTray) override;
    void fadeIn(int durationMs) override;
    void fadeOut() override;
    void blendOut(int durationMs) override;

private:
    // True when the window was minimised in place of a hide.
    bool minimiseForLackOfTray();

    QWidget& m_window;
    std::function<bool()> m_inTray;
    // The start-up's fade-out, waiting for the fade-in to end.
    bool m_hideAfterShow = false;
};

} // namespace qs::ui
