#pragma once

#include "hook/common/StrokeRecorder.h"
#include "hook/include/QuillstormHook.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qs::hook {

// What the caller may change about the capture; the defaults are the capture as it always was.
struct CaptureOptions {
    // X button number of the gesture button: 3 right, 2 middle, 8 and 9 the side buttons.
    unsigned button = 3;
    // WM_CLASS names (instance or class) of windows that keep the button to themselves.
    std::vector<std::string> excludedClasses;
    // The button is left to a window that is fullscreen.
    bool fullscreenPassThrough = false;
    // A press held still this long (ms) becomes a plain press of the application; 0 never.
    int holdToDragMs = 0;

    bool operator==(const CaptureOptions&) const = default;
};

// Reads a caller's options record: fields beyond its size keep their defaults. False with error
// set (French) when a field is out of range; options is then left as it was.
bool readOptions(const QsHookOptions* record, CaptureOptions& options, std::string& error);

// The bodies of ENVOIS_BUF_TMP and QsHookLastError (common/HookExports.cpp).
void copyStrokeOut(const LastStroke& last, QsHookPoint* first, std::int32_t* count);
std::int32_t copyErrorOut(const std::string& message, char* buffer, std::int32_t size);

} // namespace qs::hook
