#pragma once

#include <functional>

class QObject;

// The system's requests to end the program (on POSIX SIGTERM, SIGINT and SIGHUP: the end of a
// desktop session, kill, Ctrl+C in a terminal, a closed terminal) run unload on the event loop,
// so they leave the program the same way its exit button does. Without a way to hear them,
// nothing happens.
void unloadOnQuitSignals(QObject& context, std::function<void()> unload);
