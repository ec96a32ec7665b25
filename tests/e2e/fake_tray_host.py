#!/usr/bin/python3
"""A stand-in StatusNotifier watcher and host on the private session bus.

It takes the watcher's name, prints "ready", and when an item registers it
reads the item's properties and its menu (com.canonical.dbusmenu GetLayout),
clicks the entry labelled "Umschalten", reads the menu again once it changes,
then clicks "Beenden". Everything it saw goes to stdout as one JSON line.

With --serve it scripts nothing itself: it prints one JSON line when an item
registers ({"event": "item", ...}) and then answers commands read line by
line from stdin, one JSON line each:
  layout        the item's current menu      {"event": "layout", "layout": ...}
  item          the item's properties again  {"event": "item", ...}
  click LABEL   clicks the entry so labelled {"event": "clicked", "id": ...}
A failure answers {"event": "error", "error": ...}. It ends when stdin closes.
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
    if SERVE:
        serve_item(name, path)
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


SERVE = "--serve" in sys.argv[1:]
served = {}


def answer(message):
    print(json.dumps(message), flush=True)


def report_item():
    def got_props(reply):
        props = reply.unpack()[0]
        item = {k: props[k] for k in ("Id", "Title", "IconName", "IconThemePath", "Status", "Menu") if k in props}
        icon = os.path.join(props.get("IconThemePath", ""), props.get("IconName", "") + ".png")
        served["menu"] = props.get("Menu")
        answer({"event": "item", "item": item, "icon_file_exists": os.path.isfile(icon)})

    served_call(served["path"], "org.freedesktop.DBus.Properties", "GetAll",
                GLib.Variant("(s)", (ITEM,)), GLib.VariantType("(a{sv})"), got_props)


def served_call(path, iface, method, args, reply_type, done):
    def ready(source, result):
        try:
            done(source.call_finish(result))
        except GLib.Error as e:
            answer({"event": "error", "error": e.message})

    bus.call(served["name"], path, iface, method, args, reply_type, Gio.DBusCallFlags.NONE, 5000,
             None, ready)


def serve_item(name, path):
    served["name"], served["path"] = name, path
    state["step"] = "served"
    report_item()


def served_layout(then):
    if "menu" not in served:
        answer({"event": "error", "error": "no item registered"})
        return
    served_call(served["menu"], MENU, "GetLayout", GLib.Variant("(iias)", (0, -1, [])),
                GLib.VariantType("(u(ia{sv}av))"), lambda reply: then(tree(reply.unpack()[1])))


def served_click(label):
    def clicked(root):
        ident = find(root, label)
        if ident is None:
            answer({"event": "error", "error": "no entry labelled " + label})
            return
        # The click may end the item's program, which then never answers.
        bus.call(served["name"], served["menu"], MENU, "Event",
                 GLib.Variant("(isvu)", (ident, "clicked", GLib.Variant("s", ""), 0)), None,
                 Gio.DBusCallFlags.NONE, 5000, None, None)
        bus.flush_sync(None)
        answer({"event": "clicked", "id": ident})

    served_layout(clicked)


def on_command(channel, condition):
    line = channel.readline() if condition & GLib.IO_IN else ""
    if not line:
        loop.quit()
        return False
    command, _, argument = line.rstrip("\n").partition(" ")
    if command == "layout":
        served_layout(lambda root: answer({"event": "layout", "layout": root}))
    elif command == "item":
        if "path" in served:
            report_item()
        else:
            answer({"event": "error", "error": "no item registered"})
    elif command == "click":
        served_click(argument)
    else:
        answer({"event": "error", "error": "cannot do: " + line.strip()})
    return True


node = Gio.DBusNodeInfo.new_for_xml(XML)
bus.register_object("/StatusNotifierWatcher", node.interfaces[0], on_method, on_get, None)


def acquired(connection, name):
    print("ready", flush=True)


Gio.bus_own_name_on_connection(bus, WATCHER, Gio.BusNameOwnerFlags.NONE, acquired, lambda *a: finish("name lost"))
if SERVE:
    stdin = GLib.IOChannel.unix_new(sys.stdin.fileno())
    stdin.set_encoding("utf-8")
    GLib.io_add_watch(stdin, GLib.PRIORITY_DEFAULT, GLib.IO_IN | GLib.IO_HUP | GLib.IO_ERR, on_command)
    GLib.timeout_add_seconds(300, lambda: loop.quit())
else:
    GLib.timeout_add_seconds(60, lambda: finish("timed out"))
loop.run()
