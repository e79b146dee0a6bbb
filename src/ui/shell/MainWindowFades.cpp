#include "ui/shell/MainWindowFades.h"

#include "ui/shell/WindowAnimation.h"

#include <QWidget>

#include <cstdint>

namespace qs::ui {

MainWindowFades::MainWindowFades(QWidget& window, std::function<bool()> inTray)
    : m_window(window), m_inTray(std::move(inTray)) {}

bool MainWindowFades::minimiseForLackOfTray() {
    if (!m_inTray || m_inTray()) {
        return false;
    }
    m_hideAfterShow = false;
    m_window.showMinimized();
    return true;
}

void MainWindowFades::startUp(int durationMs, bool toTray) {
    fadeIn(durationMs);
    m_hideAfterShow = toTray;
}

void MainWindowFades::fadeIn(int durationMs) {
    if (m_window.isMinimized()) {
        m_window.showNormal();
    }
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
    if (minimiseForLackOfTray()) {
        return;
    }
    // This fade-out replaces the pending one; the fade-in still running ends first.
    m_hideAfterShow = false;
    Qs_AnimateWindow_Cacher(m_window);
}

void MainWindowFades::blendOut(int durationMs) {
    if (minimiseForLackOfTray()) {
        return;
    }
    Qs_AnimateWindow_Cacher(m_window, {}, durationMs);
}

} // namespace qs::ui
