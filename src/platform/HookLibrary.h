#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qs {

// One recorded point of a stroke, screen pixels.
struct HookPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

inline constexpr int kHookMaxPoints = 501;

// Key codes of the notifications the hook library sends to the main window.
namespace hookkey {
inline constexpr int kStroke = 67; // key down: a stroke is finished
inline constexpr int kCtrl = 17;   // key down / key up
inline constexpr int kShift = 16;  // key down only
} // namespace hookkey

// How the capture works; the defaults are the capture as it always was.
struct HookOptions {
    // X button number of the gesture button: 3 right, 2 middle, 8 and 9 the side buttons.
    int button = 3;
    // WM_CLASS names (instance or class) of windows that keep the button to themselves.
    std::vector<std::string> excludedClasses;
    // The button is left to a fullscreen window.
    bool fullscreenPassThrough = false;
    // A press held still this long (ms, 100 to 2000) becomes a plain press of the application;
    // 0 never.
    int holdToDragMs = 0;
    // The strokes come from the capture below the compositor (the mice read through the kernel)
    // instead of the desktop's own. Only the program's switch between the two reads it.
    bool kernelCapture = false;

    bool operator==(const HookOptions&) const = default;
};

// Where notifications go. Always called on the user-interface thread.
class HookSink {
public:
    virtual ~HookSink() = default;
    virtual void hookKeyDown(int keyCode) = 0;
    virtual void hookKeyUp(int keyCode) = 0;
    // Capture ended or could not start (lost X connection, right button held by another tool...).
    virtual void hookFailed(const std::string& message) = 0;
};

// The system-wide capture library, seen from the main window. The four operations keep their
// historical names. A failing InitHook returns false with lastError() saying why; the program
// goes on without capture.
class HookLibrary {
public:
    virtual ~HookLibrary() = default;
    virtual bool InitHook(HookSink& sink, std::uint64_t mainWindow) = 0;
    // 1 suspends capture (right button fully normal), 0 resumes it.
    virtual void DLL_STOP(std::int32_t flag) = 0;
    // Copies the last finished stroke (at most kHookMaxPoints points) and sets count.
    virtual void ENVOIS_BUF_TMP(HookPoint* first, std::int32_t& count) = 0;
    virtual void EndHook() = 0;
    // Applies at once and for every later InitHook; may come before the first. False with
    // lastError() when the library refuses them (a value out of range, the button held by another
    // program) or cannot take options at all.
    virtual bool setOptions(const HookOptions& options) = 0;
    virtual std::string lastError() const = 0;
};

} // namespace qs
