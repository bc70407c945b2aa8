#!/usr/bin/python3
"""A GTK 3 text view to type into: writes its text (UTF-8) to OUT on Escape and on closing.

usage: gtk_text_view.py TITLE OUT
"""
import sys

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import Gdk, Gtk  # noqa: E402

title, out = sys.argv[1], sys.argv[2]
window = Gtk.Window(title=title)
view = Gtk.TextView()
text = view.get_buffer()
window.add(view)
window.set_default_size(600, 300)


def save(*_):
    with open(out, "w", encoding="utf-8") as f:
        f.write(text.get_text(text.get_start_iter(), text.get_end_iter(), True))


def key(_, event):
    if event.keyval == Gdk.KEY_Escape:
        save()
        return True
    return False


window.connect("key-press-event", key)
window.connect("destroy", lambda *_: (save(), Gtk.main_quit()))
window.show_all()
view.grab_focus()
Gtk.main()
