#pragma once

#include <cstdint>
#include <functional>

class QWidget;

namespace qs::ui {

inline constexpr std::int16_t kDefaultShowMs = 500;
inline constexpr int kHideMs = 300;

// Fades are driven by the event loop: the call returns at once, capture and the interface keep
// running, and what must happen after the fade is handed over as a continuation. A fade started
// on a window that is still fading first completes the older one (end state and continuation),
// so no continuation is ever lost.

// Shows the main window: a duration of 0 becomes 500 ms (the caller's variable too); the window
// is hidden, shown transparent above other windows and activated, its opacity rises over the
// duration, then repaint runs, the window is made topmost again and done runs.
void Qs_AnimateWindow_Voir(QWidget& window, std::int16_t& duration, std::function<void()> repaint = {},
                           std::function<void()> done = {});
// The same for the Actions window, without a repaint step.
void Actions_AnimateWindow_Voir(QWidget& window, std::int16_t& duration, std::function<void()> done = {});
// Fades the main window out over durationMs (300 ms, the closing fade's time, unless told) and
// hides it; done runs afterwards (at once when the window is not shown).
void Qs_AnimateWindow_Cacher(QWidget& window, std::function<void()> done = {}, int durationMs = kHideMs);

bool isFading(const QWidget& window);
// Completes a running fade now: end state, then its continuation.
void finishFade(QWidget& window);

// topmost -1 keeps the window above others, anything else lets it go back among them; either
// way it stays frameless if it was, keeps its place and is shown. Returns false when the window
// system cannot honour it (nothing else changes then).
bool SetTopmost(QWidget& window, std::int16_t topmost);

// Hands the window to the window manager's own move, as a press on a caption would. Returns false
// where the platform offers no such move; the caller may then move the window itself.
bool DragActionsWindow(QWidget& window);

} // namespace qs::ui
