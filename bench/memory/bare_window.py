#!/usr/bin/python3
"""A bare WebKitGTK window: one GTK 3 window, one web view, one small page.
The floor beside which the program's memory is measured."""
import gi

gi.require_version("Gtk", "3.0")
gi.require_version("WebKit2", "4.1")
from gi.repository import Gtk, WebKit2  # noqa: E402

window = Gtk.Window(title="bare WebKitGTK window")
window.set_default_size(1440, 900)
view = WebKit2.WebView()
view.load_html("<!doctype html><title>bare</title><p>Die Verbindung zum Server wird aufgebaut.</p>",
               "http://localhost/")
window.add(view)
window.connect("destroy", Gtk.main_quit)
window.show_all()
Gtk.main()
