// Quillstorm's helper inside GNOME Shell: on Wayland only the Shell can move other programs'
// windows, type into them and see the pointer over its own desktop, top bar and overview. The
// program asks for these over the session bus, on the object below, on the Shell's own
// connection; only the program's own bus name may ask. Strokes go back to that name alone.
'use strict';

const {Clutter, Gio, GLib, Meta, Shell, St} = imports.gi;
const Main = imports.ui.main;

const PROGRAM_NAME = 'org.quillstorm.Quillstorm';
const OBJECT_PATH = '/org/quillstorm/Quillstorm/Shell';
const INTERFACE = 'org.quillstorm.Quillstorm.Shell';
const VERSION = 1;
// Set in the Shell's own environment by whoever starts it (the test desktop): the window list may
// then be read by any client, as the tests' witness of what the window commands did.
const TEST_SWITCH = 'QUILLSTORM_SHELL_TEST';

// A hand holding the mouse still while clicking drifts a few pixels; beyond this it draws.
const CLICK_RADIUS = 4;
// A stroke is at most this many points on the bus; the program keeps 501 of them.
const MAX_POINTS = 10000;
// After Ctrl+V the window asks for the clipboard and inserts it in its own time: the next keys
// wait that long, and the user's clipboard comes back once no paste followed for RESTORE_MS.
const PASTE_SETTLE_MS = 250;
const RESTORE_MS = 600;

const KEY_CONTROL = 0xffe3;
const KEY_V = 0x76;

// Step kinds of Type: a key pressed, a key released (both keysyms), a text pasted (a code point).
const STEP_DOWN = 0;
const STEP_UP = 1;
const STEP_PASTE = 2;

const SHOW_NORMAL = 1;
const SHOW_MINIMISED = 2;
const SHOW_MAXIMISED = 3;

const INTERFACE_XML = `
<node>
  <interface name="${INTERFACE}">
    <method name="Hello">
      <arg type="u" name="version" direction="out"/>
    </method>
    <method name="SetCapture">
      <arg type="b" name="on" direction="in"/>
      <arg type="u" name="button" direction="in"/>
    </method>
    <method name="Pointer">
      <arg type="i" name="x" direction="out"/>
      <arg type="i" name="y" direction="out"/>
    </method>
    <method name="WindowAt">
      <arg type="i" name="x" direction="in"/>
      <arg type="i" name="y" direction="in"/>
      <arg type="t" name="window" direction="out"/>
      <arg type="s" name="appId" direction="out"/>
      <arg type="u" name="pid" direction="out"/>
    </method>
    <method name="Windows">
      <arg type="a(tsuuiiiis)" name="windows" direction="out"/>
    </method>
    <method name="Monitors">
      <arg type="a(iiiiiiii)" name="monitors" direction="out"/>
    </method>
    <method name="SetShowState">
      <arg type="t" name="window" direction="in"/>
      <arg type="u" name="state" direction="in"/>
      <arg type="b" name="done" direction="out"/>
    </method>
    <method name="Close">
      <arg type="t" name="window" direction="in"/>
      <arg type="b" name="done" direction="out"/>
    </method>
    <method name="ShowDesktop">
      <arg type="b" name="show" direction="in"/>
    </method>
    <method name="MoveResize">
      <arg type="at" name="windows" direction="in"/>
      <arg type="ai" name="frames" direction="in"/>
    </method>
    <method name="Type">
      <arg type="au" name="steps" direction="in"/>
    </method>
    <signal name="Ready"/>
    <signal name="Stroke">
      <arg type="a(ii)" name="points"/>
    </signal>
  </interface>
</node>`;

function sleep(ms) {
    return new Promise(resolve => GLib.timeout_add(GLib.PRIORITY_DEFAULT, ms, () => {
        resolve();
        return GLib.SOURCE_REMOVE;
    }));
}

function nowUs() {
    return GLib.get_monotonic_time();
}

// The keysyms of printable ASCII are their own characters.
function isPrintableAscii(keysym) {
    return keysym >= 0x20 && keysym < 0x7f;
}

// The buttons the capture may take, numbered as X numbers them, which is also how Clutter's events
// and its virtual pointer name them (4 to 7 are the wheel's).
const CAPTURE_BUTTONS = [1, 2, 3, 8, 9];

function appIdOf(window) {
    return window.get_wm_class() || window.get_gtk_application_id() || window.get_sandboxed_app_id() ||
        Shell.WindowTracker.get_default().get_window_app(window)?.get_id() || '';
}

function showStateOf(window) {
    if (window.minimized)
        return SHOW_MINIMISED;
    return window.get_maximized() === Meta.MaximizeFlags.BOTH ? SHOW_MAXIMISED : SHOW_NORMAL;
}

// The user's windows of the workspace in view, in the order they were opened.
function userWindows() {
    const workspace = global.workspace_manager.get_active_workspace();
    return global.get_window_actors()
        .map(actor => actor.get_meta_window())
        .filter(w => w && w.get_window_type() === Meta.WindowType.NORMAL && !w.is_skip_taskbar() &&
            w.located_on_workspace(workspace))
        .sort((a, b) => a.get_stable_sequence() - b.get_stable_sequence());
}

function windowById(id) {
    return global.get_window_actors().map(a => a.get_meta_window()).find(w => w && w.get_id() === id) ?? null;
}

class Service {
    constructor() {
        this._owner = null;
        this._capture = false;
        this._button = 3;
        this._stroke = null;
        this._grab = null;
        this._replaying = 0;
        this._typing = Promise.resolve();
        this._savedClipboard = null;
        this._restoreId = 0;
        this._desktopHidden = [];
        const seat = Clutter.get_default_backend().get_default_seat();
        this._keyboard = seat.create_virtual_device(Clutter.InputDeviceType.KEYBOARD_DEVICE);
        this._pointer = seat.create_virtual_device(Clutter.InputDeviceType.POINTER_DEVICE);
        this._grabActor = new Clutter.Actor({reactive: true, width: 1, height: 1, opacity: 0});
        Main.layoutManager.uiGroup.add_actor(this._grabActor);

        this._dbus = Gio.DBusExportedObject.wrapJSObject(INTERFACE_XML, this);
        this._dbus.export(Gio.DBus.session, OBJECT_PATH);
        this._watch = Gio.bus_watch_name(Gio.BusType.SESSION, PROGRAM_NAME, Gio.BusNameWatcherFlags.NONE,
            (_connection, _name, owner) => {
                this._owner = owner;
            },
            () => {
                // The program is gone (ended, crashed): the button is the desktop's again.
                this._owner = null;
                this._capture = false;
                this._endStroke();
            });
        this._filter = Clutter.event_add_filter(global.stage, event => this._onEvent(event));
        // A program already running hears that the Shell (or this extension) is back.
        this._dbus.emit_signal('Ready', null);
    }

    destroy() {
        Clutter.event_remove_filter(this._filter);
        Gio.bus_unwatch_name(this._watch);
        this._endStroke();
        if (this._restoreId) {
            GLib.source_remove(this._restoreId);
            this._restoreNow();
        }
        this._dbus.unexport();
        this._grabActor.destroy();
    }

    // Runs answer when the caller is the program; any caller may read the windows when the Shell
    // was started for the tests.
    _authorise(invocation, answer, {readOnly = false} = {}) {
        const sender = invocation.get_sender();
        const refuse = () => invocation.return_dbus_error('org.freedesktop.DBus.Error.AccessDenied',
            `Only ${PROGRAM_NAME} may call ${INTERFACE}`);
        const run = () => {
            try {
                const result = answer();
                invocation.return_value(result ?? null);
            } catch (e) {
                invocation.return_dbus_error('org.freedesktop.DBus.Error.Failed', String(e));
            }
        };
        if (sender === this._owner || (readOnly && GLib.getenv(TEST_SWITCH) === '1')) {
            run();
            return;
        }
        // The name may have changed hands before the watch told us.
        Gio.DBus.session.call('org.freedesktop.DBus', '/org/freedesktop/DBus', 'org.freedesktop.DBus',
            'GetNameOwner', new GLib.Variant('(s)', [PROGRAM_NAME]), new GLib.VariantType('(s)'),
            Gio.DBusCallFlags.NONE, -1, null, (connection, result) => {
                try {
                    [this._owner] = connection.call_finish(result).deepUnpack();
                } catch (e) {
                    this._owner = null;
                }
                if (sender === this._owner)
                    run();
                else
                    refuse();
            });
    }

    HelloAsync(_params, invocation) {
        this._authorise(invocation, () => new GLib.Variant('(u)', [VERSION]), {readOnly: true});
    }

    SetCaptureAsync([on, button], invocation) {
        this._authorise(invocation, () => {
            this._endStroke();
            this._capture = on && CAPTURE_BUTTONS.includes(button);
            this._button = button;
        });
    }

    PointerAsync(_params, invocation) {
        this._authorise(invocation, () => {
            const [x, y] = global.get_pointer();
            return new GLib.Variant('(ii)', [x, y]);
        });
    }

    WindowAtAsync([x, y], invocation) {
        this._authorise(invocation, () => {
            const window = this._windowAt(x, y);
            if (!window)
                return new GLib.Variant('(tsu)', [0, '', 0]);
            return new GLib.Variant('(tsu)', [window.get_id(), appIdOf(window), Math.max(window.get_pid(), 0)]);
        });
    }

    WindowsAsync(_params, invocation) {
        this._authorise(invocation, () => new GLib.Variant('(a(tsuuiiiis))', [userWindows().map(w => {
            const r = w.get_frame_rect();
            return [w.get_id(), appIdOf(w), Math.max(w.get_pid(), 0), showStateOf(w), r.x, r.y, r.width,
                r.height, w.get_title() ?? ''];
        })]), {readOnly: true});
    }

    MonitorsAsync(_params, invocation) {
        this._authorise(invocation, () => {
            const workspace = global.workspace_manager.get_active_workspace();
            const monitors = [];
            for (let i = 0; i < global.display.get_n_monitors(); i++) {
                const area = global.display.get_monitor_geometry(i);
                const work = workspace.get_work_area_for_monitor(i);
                monitors.push([area.x, area.y, area.width, area.height, work.x, work.y, work.width, work.height]);
            }
            return new GLib.Variant('(a(iiiiiiii))', [monitors]);
        }, {readOnly: true});
    }

    SetShowStateAsync([id, state], invocation) {
        this._authorise(invocation, () => {
            const window = windowById(id);
            if (!window)
                return new GLib.Variant('(b)', [false]);
            if (state === SHOW_MINIMISED) {
                if (!window.can_minimize())
                    return new GLib.Variant('(b)', [false]);
                window.minimize();
            } else if (state === SHOW_MAXIMISED) {
                if (!window.can_maximize())
                    return new GLib.Variant('(b)', [false]);
                window.maximize(Meta.MaximizeFlags.BOTH);
            } else {
                if (window.minimized)
                    window.unminimize();
                window.unmaximize(Meta.MaximizeFlags.BOTH);
            }
            return new GLib.Variant('(b)', [true]);
        });
    }

    CloseAsync([id], invocation) {
        this._authorise(invocation, () => {
            const window = windowById(id);
            if (!window || !window.can_close())
                return new GLib.Variant('(b)', [false]);
            window.delete(global.get_current_time());
            return new GLib.Variant('(b)', [true]);
        });
    }

    ShowDesktopAsync([show], invocation) {
        this._authorise(invocation, () => {
            if (show) {
                this._desktopHidden = userWindows().filter(w => !w.minimized && w.can_minimize());
                this._desktopHidden.forEach(w => w.minimize());
            } else {
                // Only the windows the desktop command put away, and only those still there.
                const present = new Set(userWindows());
                this._desktopHidden.filter(w => present.has(w) && w.minimized).forEach(w => w.unminimize());
                this._desktopHidden = [];
            }
        });
    }

    MoveResizeAsync([ids, frames], invocation) {
        this._authorise(invocation, () => {
            ids.forEach((id, i) => {
                const [x, y, width, height] = frames.slice(4 * i, 4 * i + 4);
                const window = windowById(id);
                if (!window || !window.allows_move() || height === undefined)
                    return;
                if (window.get_maximized())
                    window.unmaximize(Meta.MaximizeFlags.BOTH);
                window.move_resize_frame(true, x, y, width, height);
            });
        });
    }

    // steps: pairs of numbers, a kind and its value.
    TypeAsync([steps], invocation) {
        this._authorise(invocation, () => {
            // In the order the calls came, each after the one before has been typed.
            this._typing = this._typing.then(() => this._type(steps)).catch(e => logError(e, 'Quillstorm'));
        });
    }

    async _type(steps) {
        let pasted = '';
        const flush = async () => {
            if (pasted) {
                await this._paste(pasted);
                pasted = '';
            }
        };
        for (let i = 0; i + 1 < steps.length; i += 2) {
            const [kind, value] = [steps[i], steps[i + 1]];
            if (kind === STEP_PASTE) {
                pasted += String.fromCodePoint(value);
                continue;
            }
            // A window reads the clipboard when it gets to the Ctrl+V, which may come after the
            // next paste has replaced it: the plain characters between two pastes go in the same
            // one, so a text is one paste unless keys of other kinds come between.
            if (pasted && kind === STEP_DOWN && isPrintableAscii(value) && steps[i + 2] === STEP_UP &&
                steps[i + 3] === value) {
                pasted += String.fromCharCode(value);
                i += 2;
                continue;
            }
            await flush();
            this._keyboard.notify_keyval(nowUs(), value,
                kind === STEP_DOWN ? Clutter.KeyState.PRESSED : Clutter.KeyState.RELEASED);
        }
        await flush();
    }

    // Characters the keyboard has no key for: put on the clipboard and pasted; the user's own
    // clipboard is put back once the pasting is over.
    async _paste(text) {
        const clipboard = St.Clipboard.get_default();
        if (this._restoreId) {
            GLib.source_remove(this._restoreId);
            this._restoreId = 0;
        } else {
            this._savedClipboard = await this._saveClipboard(clipboard);
        }
        clipboard.set_text(St.ClipboardType.CLIPBOARD, text);
        this._keyboard.notify_keyval(nowUs(), KEY_CONTROL, Clutter.KeyState.PRESSED);
        this._keyboard.notify_keyval(nowUs(), KEY_V, Clutter.KeyState.PRESSED);
        this._keyboard.notify_keyval(nowUs(), KEY_V, Clutter.KeyState.RELEASED);
        this._keyboard.notify_keyval(nowUs(), KEY_CONTROL, Clutter.KeyState.RELEASED);
        await sleep(PASTE_SETTLE_MS);
        this._restoreId = GLib.timeout_add(GLib.PRIORITY_DEFAULT, RESTORE_MS, () => {
            this._restoreId = 0;
            this._restoreNow();
            return GLib.SOURCE_REMOVE;
        });
    }

    _saveClipboard(clipboard) {
        return new Promise(resolve => {
            const types = clipboard.get_mimetypes(St.ClipboardType.CLIPBOARD);
            if (types.length === 0) {
                resolve(null);
                return;
            }
            const mimetype = types.find(t => t === 'text/plain;charset=utf-8') ?? types[0];
            clipboard.get_content(St.ClipboardType.CLIPBOARD, mimetype, (_clipboard, bytes) => {
                resolve(bytes ? {mimetype, bytes} : null);
            });
        });
    }

    _restoreNow() {
        const clipboard = St.Clipboard.get_default();
        const saved = this._savedClipboard;
        this._savedClipboard = null;
        if (saved)
            clipboard.set_content(St.ClipboardType.CLIPBOARD, saved.mimetype, saved.bytes);
        else
            clipboard.set_text(St.ClipboardType.CLIPBOARD, '');
    }

    _windowAt(x, y) {
        if (Main.overview.visible)
            return null;
        const shown = userWindows().filter(w => !w.minimized && w.showing_on_its_workspace());
        const stacked = global.display.sort_windows_by_stacking(shown).reverse();
        return stacked.find(w => {
            const r = w.get_frame_rect();
            return x >= r.x && y >= r.y && x < r.x + r.width && y < r.y + r.height;
        }) ?? null;
    }

    // Every event of the stage passes here first. The Shell only sees the pointer over its own
    // parts (desktop, top bar, overview): over a window the press has gone to that window.
    _onEvent(event) {
        const type = event.type();
        if (type !== Clutter.EventType.BUTTON_PRESS && type !== Clutter.EventType.BUTTON_RELEASE &&
            type !== Clutter.EventType.MOTION)
            return Clutter.EVENT_PROPAGATE;
        if (type !== Clutter.EventType.MOTION && event.get_button() === this._button && this._replaying > 0) {
            // Our own replayed click comes back through here: it is the desktop's.
            this._replaying--;
            return Clutter.EVENT_PROPAGATE;
        }
        const [x, y] = event.get_coords();
        const point = [Math.round(x), Math.round(y)];
        if (!this._stroke) {
            if (!this._capture || type !== Clutter.EventType.BUTTON_PRESS || event.get_button() !== this._button)
                return Clutter.EVENT_PROPAGATE;
            // Ctrl gives the button its own use.
            if (event.get_state() & Clutter.ModifierType.CONTROL_MASK)
                return Clutter.EVENT_PROPAGATE;
            this._stroke = {points: [point], origin: point, moved: false};
            // Held by the Shell while drawing, so the pointer is not handed to a window it crosses.
            this._grab = global.stage.grab(this._grabActor);
            return Clutter.EVENT_STOP;
        }
        if (type === Clutter.EventType.MOTION) {
            this._addPoint(point);
            return Clutter.EVENT_STOP;
        }
        if (type === Clutter.EventType.BUTTON_RELEASE && event.get_button() === this._button) {
            this._addPoint(point);
            const stroke = this._stroke;
            this._endStroke();
            if (stroke.moved)
                this._sendStroke(stroke.points);
            else
                this._replayClick();
        }
        return Clutter.EVENT_STOP;
    }

    _addPoint(point) {
        const stroke = this._stroke;
        if (Math.abs(point[0] - stroke.origin[0]) > CLICK_RADIUS || Math.abs(point[1] - stroke.origin[1]) > CLICK_RADIUS)
            stroke.moved = true;
        if (stroke.points.length < MAX_POINTS)
            stroke.points.push(point);
        else
            stroke.points[MAX_POINTS - 1] = point;
    }

    _endStroke() {
        this._stroke = null;
        if (this._grab) {
            this._grab.dismiss();
            this._grab = null;
        }
    }

    _sendStroke(points) {
        if (!this._owner)
            return;
        Gio.DBus.session.emit_signal(this._owner, OBJECT_PATH, INTERFACE, 'Stroke',
            new GLib.Variant('(a(ii))', [points]));
    }

    _replayClick() {
        this._replaying = 2;
        this._pointer.notify_button(nowUs(), this._button, Clutter.ButtonState.PRESSED);
        this._pointer.notify_button(nowUs(), this._button, Clutter.ButtonState.RELEASED);
    }
}

class Extension {
    enable() {
        this._service = new Service();
    }

    disable() {
        this._service.destroy();
        this._service = null;
    }
}

function init() {
    return new Extension();
}
