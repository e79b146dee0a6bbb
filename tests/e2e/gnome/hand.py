#!/usr/bin/python3
# The user's hand in the headless GNOME Shell, through mutter's RemoteDesktop service:
#   hand.py
# Reads one gesture a line on stdin, its steps separated by tabs, and answers "ok" (or "error: ...")
# on stdout once every step of the line was handed to the Shell. Steps: "to X Y" (the pointer to a
# point, from the top-left corner), "by DX DY", "press left|right", "release left|right",
# "drag X Y N" (N steps in a line to X Y, from the last "to" or "drag"), "key KEYSYM" (hex, pressed
# and released), "sleep MS".
# One RemoteDesktop session serves the whole run and is never stopped: the headless Shell 43 was
# seen crashing (or dropping the call) when a session's Stop came, and again on the next session's
# first motion. The session ends with this process's connection, when stdin closes.
import sys
import time

from gi.repository import Gio, GLib

BUTTONS = {"left": 272, "right": 273, "middle": 274}
SESSION = "org.gnome.Mutter.RemoteDesktop.Session"
bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)


def call(path, iface, method, args=None, reply=None):
    return bus.call_sync("org.gnome.Mutter.RemoteDesktop", path, iface, method, args,
                         GLib.VariantType(reply) if reply else None, Gio.DBusCallFlags.NONE, 5000, None)


session = call("/org/gnome/Mutter/RemoteDesktop", "org.gnome.Mutter.RemoteDesktop", "CreateSession",
               None, "(o)").unpack()[0]
call(session, SESSION, "Start")
at = [0, 0]


def rel(dx, dy):
    call(session, SESSION, "NotifyPointerMotionRelative", GLib.Variant("(dd)", (float(dx), float(dy))))


def step(words):
    global at
    if words[0] == "to":
        # Far past the corner first: the motion stops at the screen's edge.
        for _ in range(4):
            rel(-2000, -2000)
        time.sleep(0.02)
        at = [int(words[1]), int(words[2])]
        rel(at[0], at[1])
    elif words[0] == "by":
        rel(int(words[1]), int(words[2]))
        at = [at[0] + int(words[1]), at[1] + int(words[2])]
    elif words[0] in ("press", "release"):
        call(session, SESSION, "NotifyPointerButton", GLib.Variant("(ib)", (BUTTONS[words[1]], words[0] == "press")))
    elif words[0] == "drag":
        x, y, n = int(words[1]), int(words[2]), int(words[3])
        sx, sy = at
        done = [sx, sy]
        for k in range(1, n + 1):
            nx, ny = sx + (x - sx) * k // n, sy + (y - sy) * k // n
            rel(nx - done[0], ny - done[1])
            done = [nx, ny]
            time.sleep(0.01)
        at = [x, y]
    elif words[0] == "key":
        keysym = int(words[1], 16)
        for pressed in (True, False):
            call(session, SESSION, "NotifyKeyboardKeysym", GLib.Variant("(ub)", (keysym, pressed)))
    elif words[0] == "sleep":
        time.sleep(int(words[1]) / 1000)
    else:
        raise ValueError(f"unknown step {' '.join(words)!r}")


print("ready", session, flush=True)
for line in sys.stdin:
    try:
        for text in line.rstrip("\n").split("\t"):
            if text.strip():
                step(text.split())
        print("ok", flush=True)
    except (GLib.Error, ValueError, IndexError) as e:
        print(f"error: {e}", flush=True)
