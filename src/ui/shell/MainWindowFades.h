#pragma once

#include "ui/mainwindow/QsSeams.h"

class QWidget;

namespace qs::ui {

// The main window's fades, with the one ordering the start-up needs: its fade-out follows the
// fade-in instead of cutting it short, while an unload during that fade-in cuts it short and gets
// its own closing fade.
class MainWindowFades final : public WindowFades {
public:
    // The window must outlive this object.
    explicit MainWindowFades(QWidget& window);

    void startUp(int durationMs, bool inTray) override;
    void fadeIn(int durationMs) override;
    void fadeOut() override;
    void blendOut(int durationMs) override;

private:
    QWidget& m_window;
    // The start-up's fade-out, waiting for the fade-in to end.
    bool m_hideAfterShow = false;
};

} // namespace qs::ui
