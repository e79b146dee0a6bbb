#include "platform/QuitSignals.h"

// A windowed Windows program hears the end of the session as window messages, which Qt turns
// into commitDataRequest and aboutToQuit; the composition root already unloads on those. There
// is no signal to add.
void unloadOnQuitSignals(QObject&, std::function<void()>) {}
