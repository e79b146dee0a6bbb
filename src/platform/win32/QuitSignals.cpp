#include "platform/QuitSignals.h"

// A windowed Windows program hears the end of the session as window messages, which Qt turns
// into commitDataRequest and aboutToQuit; the composition root already unloads on those. There
// is no signal to add.
// NOLINTNEXTLINE(performance-unnecessary-value-param): the seam's signature, for back-ends that keep it
void unloadOnQuitSignals(QObject&, std::function<void()>) {}
