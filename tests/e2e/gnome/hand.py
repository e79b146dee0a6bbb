#!/usr/bin/python3
# The user's hand in the headless GNOME Shell, through mutter's RemoteDesktop service:
#   hand.py STEP...
# Steps: "to X Y" (the pointer to a point, from the top-left corner), "by DX DY", "press left|right",
# "release left|right", "drag X Y N" (N steps in a line to X Y, from the last "to" or "drag"),
# "key KEYSYM" (hex, pressed and released), "sleep MS". The session lives as long as this
# connection, so every step of one gesture goes in one call.
import sys
import time

from gi.repository import Gio, GLib

BUTTONS = {"left": 272, "right": 273, "middle": 274}
bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)


def call(path, iface, method, args=None, reply=None):
    return bus.call_sync("org.gnome.Mutter.RemoteDesktop", path, iface, method, args,
                         GLib.VariantType(reply) if reply else None, Gio.DBusCallFlags.NONE, 5000, None)


session = call("/org/gnome/Mutter/RemoteDesktop", "org.gnome.Mutter.RemoteDesktop", "CreateSession",
               None, "(o)").unpack()[0]
SESSION = "org.gnome.Mutter.RemoteDesktop.Session"
call(session, SESSION, "Start")


def rel(dx, dy):
    call(session, SESSION, "NotifyPointerMotionRelative", GLib.Variant("(dd)", (float(dx), float(dy))))


at = [0, 0]
args = sys.argv[1:]
i = 0
while i < len(args):
    words = args[i].split()
    i += 1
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
time.sleep(0.05)
call(session, SESSION, "Stop")
