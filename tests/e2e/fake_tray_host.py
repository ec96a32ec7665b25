#!/usr/bin/python3
"""A stand-in StatusNotifier watcher and host on the private session bus.

It takes the watcher's name, prints "ready", and when an item registers it
reads the item's properties and its menu (com.canonical.dbusmenu GetLayout),
clicks the entry labelled "Umschalten", reads the menu again once it changes,
then clicks "Beenden". Everything it saw goes to stdout as one JSON line.
"""
import json
import os
import sys

from gi.repository import Gio, GLib

WATCHER = "org.kde.StatusNotifierWatcher"
ITEM = "org.kde.StatusNotifierItem"
MENU = "com.canonical.dbusmenu"
XML = """
<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem"><arg type="s" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg type="s" direction="in"/></method>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
    <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
    <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
    <signal name="StatusNotifierHostRegistered"/>
  </interface>
</node>
"""

loop = GLib.MainLoop()
bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
seen = {"layouts": []}
items = []


def finish(error=None):
    if error:
        seen["error"] = str(error)
    print(json.dumps(seen), flush=True)
    loop.quit()


def call(name, path, iface, method, args, reply_type, done):
    def ready(source, result):
        try:
            done(source.call_finish(result))
        except GLib.Error as e:
            finish(e.message)

    bus.call(name, path, iface, method, args, reply_type, Gio.DBusCallFlags.NONE, 5000, None,
             ready)


def tree(node):
    ident, props, children = node
    out = {"id": ident}
    for key in ("label", "enabled", "type", "children-display", "visible"):
        if key in props:
            out[key] = props[key]
    out["children"] = [tree(child) for child in children]
    return out


def find(node, label):
    if node.get("label") == label:
        return node["id"]
    for child in node["children"]:
        found = find(child, label)
        if found is not None:
            return found
    return None


state = {"step": "new"}


def on_item(name, path):
    # The indicator library may register more than once; the first counts.
    if state["step"] != "new":
        return
    state["step"] = "reading"

    def got_props(reply):
        props = reply.unpack()[0]
        seen["item"] = {k: props[k] for k in ("Id", "Title", "IconName", "IconThemePath", "Status", "Menu") if k in props}
        icon = os.path.join(props.get("IconThemePath", ""), props.get("IconName", "") + ".png")
        seen["icon_file_exists"] = os.path.isfile(icon)
        menu_path = props["Menu"]
        bus.signal_subscribe(name, MENU, "LayoutUpdated", menu_path, None,
                             Gio.DBusSignalFlags.NONE, lambda *a: layout_changed(name, menu_path), None)

        def first(root):
            seen["layouts"].append(root)
            send_click(name, menu_path, root, "Umschalten")
            state["step"] = "toggled"

        read_layout(name, menu_path, first)

    call(name, path, "org.freedesktop.DBus.Properties", "GetAll", GLib.Variant("(s)", (ITEM,)),
         GLib.VariantType("(a{sv})"), got_props)


def read_layout(name, menu_path, then):
    call(name, menu_path, MENU, "GetLayout", GLib.Variant("(iias)", (0, -1, [])),
         GLib.VariantType("(u(ia{sv}av))"), lambda reply: then(tree(reply.unpack()[1])))


def send_click(name, menu_path, root, label):
    ident = find(root, label)
    if ident is None:
        finish("no entry labelled " + label)
        return False
    seen.setdefault("clicked", []).append(label)
    bus.call(name, menu_path, MENU, "Event",
             GLib.Variant("(isvu)", (ident, "clicked", GLib.Variant("s", ""), 0)), None,
             Gio.DBusCallFlags.NONE, 5000, None, None)
    return True


def layout_changed(name, menu_path):
    # Only the change the click on "Umschalten" causes; earlier updates (the
    # menu being exported) are not it.
    if state["step"] != "toggled":
        return

    def second(root):
        if state["step"] != "toggled" or find(root, "Umgeschaltet") is None:
            return
        state["step"] = "done"
        seen["layouts"].append(root)
        # The item's program ends on this click and may not answer it.
        if send_click(name, menu_path, root, "Beenden"):
            bus.flush_sync(None)
            finish()

    read_layout(name, menu_path, second)


def on_method(connection, sender, path, iface, method, params, invocation):
    if method == "RegisterStatusNotifierItem":
        arg = params.unpack()[0]
        name, item_path = (sender, arg) if arg.startswith("/") else (arg, "/StatusNotifierItem")
        items.append(name + item_path)
        invocation.return_value(None)
        on_item(name, item_path)
    else:
        invocation.return_value(None)


def on_get(connection, sender, path, iface, prop):
    if prop == "RegisteredStatusNotifierItems":
        return GLib.Variant("as", items)
    if prop == "IsStatusNotifierHostRegistered":
        return GLib.Variant("b", True)
    return GLib.Variant("i", 0)


node = Gio.DBusNodeInfo.new_for_xml(XML)
bus.register_object("/StatusNotifierWatcher", node.interfaces[0], on_method, on_get, None)


def acquired(connection, name):
    print("ready", flush=True)


Gio.bus_own_name_on_connection(bus, WATCHER, Gio.BusNameOwnerFlags.NONE, acquired, lambda *a: finish("name lost"))
GLib.timeout_add_seconds(60, lambda: finish("timed out"))
loop.run()
