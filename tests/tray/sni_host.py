#!/usr/bin/python3
"""A stand-in for a desktop's status-notifier tray (the D-Bus one of KDE Plasma, GNOME's
AppIndicator extension and many panels), on the session bus that DBUS_SESSION_BUS_ADDRESS
names.

  sni_host.py serve LOG [--host-delay SECONDS]
      Owns org.kde.StatusNotifierWatcher and keeps the registered items, dropping an item
      when its owner leaves the bus, as a real watcher does. A tray host registers with it
      after the delay (a panel that comes up after the watcher). Every event is a line of LOG:
      "READY", "HOST", "REGISTERED <item>", "UNREGISTERED <item>".
  sni_host.py items
      The registered items, one a line.
  sni_host.py show ITEM PNG
      What a tray shows of the item: its properties as "Name<TAB>value" lines, and its
      largest icon picture written to PNG (with the share of pixels not transparent).
  sni_host.py call ITEM METHOD [ARG...]
      What a tray does on a click: Activate X Y, SecondaryActivate X Y, ContextMenu X Y,
      Scroll DELTA ORIENTATION.
  sni_host.py menu ITEM [LABEL]
      The menu the item publishes, as a tray that draws it itself reads it: a line for each
      entry, indented by its depth, "label<TAB>flags" (separator, hidden, disabled, checked,
      unchecked). With LABEL, a click on the first visible entry so labelled instead.
"""

import os
import subprocess
import sys
import tempfile

from gi.repository import Gio, GLib

WATCHER = "org.kde.StatusNotifierWatcher"
WATCHER_PATH = "/StatusNotifierWatcher"
ITEM_INTERFACE = "org.kde.StatusNotifierItem"
DEFAULT_ITEM_PATH = "/StatusNotifierItem"

WATCHER_XML = """
<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg name="service" type="s" direction="in"/></method>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
    <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
    <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
    <signal name="StatusNotifierHostRegistered"/>
    <signal name="StatusNotifierHostUnregistered"/>
  </interface>
</node>
"""


def bus():
    return Gio.bus_get_sync(Gio.BusType.SESSION, None)


class Watcher:
    def __init__(self, connection, log_path):
        self.connection = connection
        self.log_path = log_path
        self.items = []  # "service/path", in the order they came
        self.hosts = set()
        info = Gio.DBusNodeInfo.new_for_xml(WATCHER_XML)
        connection.register_object(WATCHER_PATH, info.interfaces[0], self.on_call,
                                   self.on_get_property, None)
        connection.signal_subscribe("org.freedesktop.DBus", "org.freedesktop.DBus",
                                    "NameOwnerChanged", "/org/freedesktop/DBus", None,
                                    Gio.DBusSignalFlags.NONE, self.on_owner_changed)

    def log(self, line):
        with open(self.log_path, "a") as log:
            log.write(line + "\n")

    def emit(self, signal, args=None):
        self.connection.emit_signal(None, WATCHER_PATH, WATCHER, signal, args)

    def on_call(self, connection, sender, path, interface, method, params, invocation):
        (service,) = params.unpack()
        if method == "RegisterStatusNotifierItem":
            # An item names its bus name, or only its object path on the caller's connection.
            if service.startswith("/"):
                entry = sender + service
            else:
                entry = service + DEFAULT_ITEM_PATH
            if entry not in self.items:
                self.items.append(entry)
                self.log("REGISTERED " + entry)
                self.emit("StatusNotifierItemRegistered", GLib.Variant("(s)", (entry,)))
        elif method == "RegisterStatusNotifierHost":
            self.add_host(service)
        invocation.return_value(None)

    def add_host(self, service):
        self.hosts.add(service)
        self.log("HOST")
        self.emit("StatusNotifierHostRegistered")

    def on_get_property(self, connection, sender, path, interface, name):
        if name == "RegisteredStatusNotifierItems":
            return GLib.Variant("as", self.items)
        if name == "IsStatusNotifierHostRegistered":
            return GLib.Variant("b", bool(self.hosts))
        if name == "ProtocolVersion":
            return GLib.Variant("i", 0)
        return None

    def on_owner_changed(self, connection, sender, path, interface, signal, params):
        name, _old, new = params.unpack()
        if new:
            return
        for entry in [e for e in self.items if e.split("/", 1)[0] == name]:
            self.items.remove(entry)
            self.log("UNREGISTERED " + entry)
            self.emit("StatusNotifierItemUnregistered", GLib.Variant("(s)", (entry,)))


def serve(log_path, host_delay):
    connection = bus()
    watcher = Watcher(connection, log_path)
    loop = GLib.MainLoop()

    def register_host():
        host = "org.kde.StatusNotifierHost-%d" % os.getpid()
        Gio.bus_own_name_on_connection(connection, host, Gio.BusNameOwnerFlags.NONE, None, None)
        # The host lives in the watcher's own process: it registers without a bus call,
        # which this process's loop would have to answer while it waits.
        watcher.add_host(host)
        return False

    def owned(_connection, _name):
        watcher.log("READY")
        GLib.timeout_add(int(host_delay * 1000), register_host)

    Gio.bus_own_name_on_connection(connection, WATCHER, Gio.BusNameOwnerFlags.NONE, owned,
                                   lambda *_: loop.quit())
    loop.run()


def split_item(item):
    service, _, path = item.partition("/")
    return service, "/" + path if path else DEFAULT_ITEM_PATH


def items():
    reply = bus().call_sync(WATCHER, WATCHER_PATH, "org.freedesktop.DBus.Properties", "Get",
                            GLib.Variant("(ss)", (WATCHER, "RegisteredStatusNotifierItems")),
                            None, Gio.DBusCallFlags.NONE, 5000, None)
    for item in reply.unpack()[0]:
        print(item)


def show(item, png):
    service, path = split_item(item)
    reply = bus().call_sync(service, path, "org.freedesktop.DBus.Properties", "GetAll",
                            GLib.Variant("(s)", (ITEM_INTERFACE,)), None,
                            Gio.DBusCallFlags.NONE, 5000, None)
    props = reply.unpack()[0]
    pixmaps = props.pop("IconPixmap", [])
    tip = props.pop("ToolTip", ("", [], "", ""))
    for name in sorted(props):
        value = props[name]
        if isinstance(value, (list, tuple)):
            value = "[%d]" % len(value)
        print("%s\t%s" % (name, value))
    print("ToolTipTitle\t%s" % tip[2])
    print("ToolTipText\t%s" % tip[3])
    print("IconPixmaps\t%s" % " ".join("%dx%d" % (w, h) for w, h, _ in pixmaps))
    if not pixmaps:
        return
    width, height, data = max(pixmaps, key=lambda p: p[0] * p[1])
    data = bytes(data)
    # ARGB32 in network byte order, as the protocol gives it; a PAM file keeps the alpha.
    rgba = bytearray()
    visible = 0
    for i in range(0, width * height * 4, 4):
        a, r, g, b = data[i:i + 4]
        rgba += bytes((r, g, b, a))
        visible += a > 0
    with tempfile.NamedTemporaryFile(suffix=".pam") as pam:
        pam.write(b"P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n"
                  % (width, height) + bytes(rgba))
        pam.flush()
        subprocess.run(["convert", pam.name, png], check=True)
    print("IconVisiblePercent\t%d" % (100 * visible // (width * height)))


def call(item, method, args):
    service, path = split_item(item)
    if method == "Scroll":
        params = GLib.Variant("(is)", (int(args[0]), args[1]))
    else:
        params = GLib.Variant("(ii)", (int(args[0]), int(args[1])))
    bus().call_sync(service, path, ITEM_INTERFACE, method, params, None,
                    Gio.DBusCallFlags.NONE, 5000, None)


MENU_INTERFACE = "com.canonical.dbusmenu"


def menu(item, label):
    service, path = split_item(item)
    connection = bus()
    reply = connection.call_sync(service, path, "org.freedesktop.DBus.Properties", "Get",
                                 GLib.Variant("(ss)", (ITEM_INTERFACE, "Menu")), None,
                                 Gio.DBusCallFlags.NONE, 5000, None)
    menu_path = reply.unpack()[0]
    if menu_path in ("", "/", "/NO_DBUSMENU"):
        sys.exit("the item publishes no menu (%s)" % menu_path)

    def call(method, params):
        return connection.call_sync(service, menu_path, MENU_INTERFACE, method, params, None,
                                    Gio.DBusCallFlags.NONE, 5000, None).unpack()

    call("AboutToShow", GLib.Variant("(i)", (0,)))
    _revision, root = call("GetLayout", GLib.Variant("(iias)", (0, -1, [])))
    entries = []

    def walk(node, depth):
        ident, props, children = node
        if depth > 0:
            flags = []
            if props.get("type") == "separator":
                flags.append("separator")
            if not props.get("visible", True):
                flags.append("hidden")
            if not props.get("enabled", True):
                flags.append("disabled")
            if props.get("toggle-type"):
                flags.append("checked" if props.get("toggle-state") == 1 else "unchecked")
            entries.append((depth, ident, props.get("label", ""), flags))
        for child in children:
            walk(child, depth + 1)

    walk(root, 0)
    if label is None:
        for depth, _ident, text, flags in entries:
            print("%s%s\t%s" % ("  " * (depth - 1), text, " ".join(flags)))
        return
    for _depth, ident, text, flags in entries:
        if text == label and "hidden" not in flags:
            call("Event", GLib.Variant("(isvu)", (ident, "clicked", GLib.Variant("i", 0), 0)))
            return
    sys.exit("no entry %r in the menu" % label)


def main(argv):
    command = argv[1] if len(argv) > 1 else ""
    if command == "serve":
        delay = float(argv[4]) if len(argv) > 4 and argv[3] == "--host-delay" else 0.0
        serve(argv[2], delay)
    elif command == "items":
        items()
    elif command == "show":
        show(argv[2], argv[3])
    elif command == "call":
        call(argv[2], argv[3], argv[4:])
    elif command == "menu":
        menu(argv[2], argv[3] if len(argv) > 3 else None)
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
