#pragma once

#include <QMetaType>
#include <QString>
#include <QStringList>

namespace qs::ui {

// The user's options. Every default leaves Quillstorm as it is without them.
struct Options {
    static constexpr int kRightButton = 3;
    static constexpr int kHoldMsDefault = 300;
    static constexpr int kHoldMsMin = 100;
    static constexpr int kHoldMsMax = 2000;

    // WM_CLASS names (instance or class) whose windows keep the gesture button to themselves.
    QStringList excludedClasses;
    // The button is left alone over a fullscreen window.
    bool fullscreenPassThrough = false;
    // A press held still for holdMs becomes a plain press and drag of the application.
    bool holdToDrag = false;
    int holdMs = kHoldMsDefault;
    // The stroke is drawn on screen while it is drawn.
    bool trail = false;
    // The result of a stroke is told near the pointer while the main window is hidden.
    bool feedback = false;
    // X button number: 3 right, 2 middle, 8 and 9 the side buttons.
    int gestureButton = kRightButton;
    // The strokes are read from the mice through the kernel (evdev), below the compositor.
    bool kernelCapture = false;
    // The user has answered whether to turn it on where the desktop's own capture is blind; the
    // question is never asked again.
    bool kernelCaptureAsked = false;

    bool operator==(const Options&) const = default;
};

// The buttons that may carry gestures (the left one never: it would leave no way to click).
inline bool isGestureButton(int button) {
    return button == 2 || button == 3 || button == 8 || button == 9;
}

} // namespace qs::ui

Q_DECLARE_METATYPE(qs::ui::Options)
