#!/usr/bin/python3
"""A bare WebKitGTK window with a tiny page: the floor for the program's memory.

Prints "ready" once the page has loaded, then stays until its standard input closes.
"""
import sys
import threading

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("WebKit2", "4.1")
from gi.repository import GLib, Gtk, WebKit2  # noqa: E402


def main():
    window = Gtk.Window(title="bare")
    window.set_default_size(800, 600)
    view = WebKit2.WebView()
    window.add(view)

    def loaded(_view, event):
        if event == WebKit2.LoadEvent.FINISHED:
            print("ready", flush=True)

    view.connect("load-changed", loaded)
    view.load_html("<!doctype html><html><body><p>bare</p></body></html>", "https://bare.invalid/")
    window.show_all()

    def wait_for_stdin():
        sys.stdin.read()
        GLib.idle_add(Gtk.main_quit)

    threading.Thread(target=wait_for_stdin, daemon=True).start()
    Gtk.main()


if __name__ == "__main__":
    main()
