// The desktop tests' eyes in their private headless Shell: the Shell's own Eval and Screenshot
// calls answer any client only in unsafe mode, which this switches on. Never installed.
'use strict';

class Extension {
    enable() {
        this._was = global.context.unsafe_mode;
        global.context.unsafe_mode = true;
    }

    disable() {
        global.context.unsafe_mode = this._was;
    }
}

function init() {
    return new Extension();
}
