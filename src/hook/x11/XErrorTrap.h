#pragma once

#include <X11/Xlib.h>

// Xlib's error handlers are process-wide and its default ones end the process. Errors and a
// lost connection on the display being watched (the capture's own) are recorded here; those of
// any other display in the process go on to the handlers that were there before.
namespace qs::hook::xtrap {

// Installs the handlers once; later calls do nothing. The library is never unloaded, so they
// stay valid for the life of the process.
void install();
// Starts recording for this display (nullptr: none) and keeps the process alive if it dies.
void watch(Display* display);
// A second connection of the capture: its errors are ignored, its loss counts as the loss of
// the watched one.
void watchCompanion(Display* display);

void clearError();
// The X error code of the last failed request on the watched display, 0 for none.
int lastError();
bool connectionLost();
void setConnectionLost(bool lost);

} // namespace qs::hook::xtrap
