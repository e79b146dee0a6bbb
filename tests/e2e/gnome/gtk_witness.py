#!/usr/bin/python3
# A GTK text window on Wayland that keeps its whole text in a file after every change:
#   gtk_witness.py TITLE TEXTFILE
import sys

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import Gtk  # noqa: E402

title, path = sys.argv[1], sys.argv[2]
window = Gtk.Window(title=title)
window.set_default_size(400, 300)
view = Gtk.TextView()
window.add(view)


def changed(buffer):
    with open(path + ".tmp", "w", encoding="utf-8") as f:
        f.write(buffer.get_text(buffer.get_start_iter(), buffer.get_end_iter(), True))
    import os
    os.replace(path + ".tmp", path)


view.get_buffer().connect("changed", changed)
window.connect("destroy", Gtk.main_quit)
window.show_all()
print("shown", flush=True)
Gtk.main()
