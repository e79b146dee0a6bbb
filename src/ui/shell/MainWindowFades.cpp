#include "ui/shell/MainWindowFades.h"

#include "ui/shell/WindowAnimation.h"

#include <QWidget>

#include <cstdint>

namespace qs::ui {

MainWindowFades::MainWindowFades(QWidget& window) : m_window(window) {}

void MainWindowFades::startUp(int durationMs, bool inTray) {
    fadeIn(durationMs);
    m_hideAfterShow = inTray;
}

void MainWindowFades::fadeIn(int durationMs) {
    auto duration = static_cast<std::int16_t>(durationMs);
    Qs_AnimateWindow_Voir(
        m_window, duration, [this] { m_window.update(); },
        [this] {
            if (m_hideAfterShow) {
                m_hideAfterShow = false;
                Qs_AnimateWindow_Cacher(m_window);
            }
        });
}

void MainWindowFades::fadeOut() {
    // This fade-out replaces the pending one; the fade-in still running ends first.
    m_hideAfterShow = false;
    Qs_AnimateWindow_Cacher(m_window);
}

void MainWindowFades::blendOut(int) {
    Qs_AnimateWindow_Cacher(m_window);
}

} // namespace qs::ui
