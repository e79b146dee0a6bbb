#pragma once

#include <functional>

class QObject;

// SIGTERM and SIGINT (the end of a desktop session, kill, Ctrl+C in a terminal) run unload on
// the event loop, so they leave the program the same way its exit button does.
void unloadOnQuitSignals(QObject& context, std::function<void()> unload);
