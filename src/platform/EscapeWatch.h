#pragma once

namespace qs {

// The user's own presses of Escape, watched while something the program does on the user's
// behalf (typing a long text) may be stopped by one. The program's own injected keys may count
// too where the desktop cannot tell them apart: a caller about to inject an Escape stops
// watching for that moment.
class EscapeWatch {
public:
    virtual ~EscapeWatch() = default;

    // From now on a press of Escape is noticed; where the desktop allows it the press is the
    // program's and does not reach the focused window. False when this desktop cannot tell.
    virtual bool watch() = 0;
    // True when Escape was pressed since watch() or since the last call that answered true.
    virtual bool pressed() = 0;
    // Escape goes to the focused window again.
    virtual void unwatch() = 0;
};

} // namespace qs
