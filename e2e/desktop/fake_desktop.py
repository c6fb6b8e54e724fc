#!/usr/bin/python3
"""A recording desktop on the session bus for the shell's tests.

- org.freedesktop.Notifications: records every notification as one JSON line in <dir>/notifications.jsonl and
  can refuse them with a given sentence.
- org.kde.StatusNotifierWatcher: lets tray icons register, and forgets them when their owner leaves the bus (left out
  with --no-tray: a desktop without a tray host, as stock GNOME is).
- org.freedesktop.portal.Desktop (with --portal): the settings portal's appearance namespace, whose color-scheme the
  test sets.
- com.canonical.Unity.LauncherEntry: records every badge update (the entry it names and its properties) as one JSON
  line in <dir>/launcher.jsonl, as a dock would read it.
- org.orvanet.TestDesktop (the test's handle): InvokeAction(id, key) clicks a notification or one of its buttons;
  SetRefusal(text) makes the next notifications fail ("" ends it); DumpTray() writes <dir>/tray.json with every
  registered icon's properties and menu; ClickTrayItem(label) chooses a menu item; ActivateTray() clicks the icon;
  SetColorScheme(n) sets the portal's color-scheme (0 no preference, 1 dark, 2 light) and announces the change.

Usage: fake_desktop.py <dir> [--no-tray] [--portal]. Prints "ready" once its names are owned.
"""
import json
import os
import sys
import time

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

NOTIFY_IFACE = "org.freedesktop.Notifications"
WATCHER_IFACE = "org.kde.StatusNotifierWatcher"
ITEM_IFACE = "org.kde.StatusNotifierItem"
MENU_IFACE = "com.canonical.dbusmenu"
PROPS_IFACE = "org.freedesktop.DBus.Properties"
SETTINGS_IFACE = "org.freedesktop.portal.Settings"
APPEARANCE = "org.freedesktop.appearance"
TEST_IFACE = "org.orvanet.TestDesktop"


def plain(value):
    """D-Bus values as JSON-friendly Python values."""
    if isinstance(value, dbus.Boolean):
        return bool(value)
    if isinstance(value, (dbus.Byte, dbus.Int16, dbus.Int32, dbus.Int64, dbus.UInt16, dbus.UInt32, dbus.UInt64)):
        return int(value)
    if isinstance(value, dbus.Double):
        return float(value)
    if isinstance(value, (dbus.String, dbus.ObjectPath, dbus.Signature)):
        return str(value)
    if isinstance(value, dbus.Dictionary):
        return {str(k): plain(v) for k, v in value.items()}
    if isinstance(value, (dbus.Array, dbus.Struct, list, tuple)):
        return [plain(v) for v in value]
    return value


class Refused(dbus.DBusException):
    _dbus_error_name = "org.freedesktop.Notifications.Error.Refused"


class Notifications(dbus.service.Object):
    def __init__(self, bus, directory):
        super().__init__(bus, "/org/freedesktop/Notifications")
        self.directory = directory
        self.next_id = 1
        self.refusal = ""

    @dbus.service.method(NOTIFY_IFACE, in_signature="", out_signature="as")
    def GetCapabilities(self):
        return ["actions", "body", "body-markup", "persistence", "sound"]

    @dbus.service.method(NOTIFY_IFACE, in_signature="", out_signature="ssss")
    def GetServerInformation(self):
        return ("orvanet-test-desktop", "orvanet", "1.0", "1.2")

    @dbus.service.method(NOTIFY_IFACE, in_signature="susssasa{sv}i", out_signature="u")
    def Notify(self, app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout):
        if self.refusal:
            raise Refused(self.refusal)
        nid = int(replaces_id) if replaces_id else self.next_id
        if not replaces_id:
            self.next_id += 1
        record = {
            "id": nid,
            "app_name": str(app_name),
            "app_icon": str(app_icon),
            "replaces_id": int(replaces_id),
            "summary": str(summary),
            "body": str(body),
            "actions": [str(a) for a in actions],
            "hints": {str(k): plain(v) for k, v in hints.items() if k != "image-data"},
            "expire_timeout": int(expire_timeout),
        }
        with open(os.path.join(self.directory, "notifications.jsonl"), "a", encoding="utf-8") as f:
            f.write(json.dumps(record) + "\n")
        return nid

    @dbus.service.method(NOTIFY_IFACE, in_signature="u", out_signature="")
    def CloseNotification(self, nid):
        self.NotificationClosed(nid, 3)

    @dbus.service.signal(NOTIFY_IFACE, signature="uu")
    def NotificationClosed(self, nid, reason):
        pass

    @dbus.service.signal(NOTIFY_IFACE, signature="us")
    def ActionInvoked(self, nid, key):
        pass


class Watcher(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, "/StatusNotifierWatcher")
        self.bus = bus
        self.items = []  # (owner unique name, object path)
        bus.add_signal_receiver(self.owner_changed, "NameOwnerChanged", "org.freedesktop.DBus")

    def owner_changed(self, name, old, new):
        if old and not new:
            self.items = [i for i in self.items if i[0] != old and i[0] != name]

    @dbus.service.method(WATCHER_IFACE, in_signature="s", out_signature="", sender_keyword="sender")
    def RegisterStatusNotifierItem(self, service, sender=None):
        if service.startswith("/"):
            item = (str(sender), str(service))
        else:
            item = (str(service), "/StatusNotifierItem")
        if item not in self.items:
            self.items.append(item)
        self.StatusNotifierItemRegistered(item[0] + item[1])

    @dbus.service.method(WATCHER_IFACE, in_signature="s", out_signature="")
    def RegisterStatusNotifierHost(self, service):
        pass

    @dbus.service.signal(WATCHER_IFACE, signature="s")
    def StatusNotifierItemRegistered(self, service):
        pass

    @dbus.service.signal(WATCHER_IFACE, signature="")
    def StatusNotifierHostRegistered(self):
        pass

    def props(self):
        return {
            "RegisteredStatusNotifierItems": dbus.Array([a + b for a, b in self.items], signature="s"),
            "IsStatusNotifierHostRegistered": dbus.Boolean(True),
            "ProtocolVersion": dbus.Int32(0),
        }

    @dbus.service.method(PROPS_IFACE, in_signature="ss", out_signature="v")
    def Get(self, iface, prop):
        return self.props()[prop]

    @dbus.service.method(PROPS_IFACE, in_signature="s", out_signature="a{sv}")
    def GetAll(self, iface):
        return self.props()


class Settings(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, "/org/freedesktop/portal/desktop")
        self.color_scheme = 0

    def value(self, namespace, key):
        if namespace == APPEARANCE and key == "color-scheme":
            return dbus.UInt32(self.color_scheme, variant_level=1)
        raise dbus.DBusException("Requested setting not found", name="org.freedesktop.portal.Error.NotFound")

    @dbus.service.method(SETTINGS_IFACE, in_signature="ss", out_signature="v")
    def ReadOne(self, namespace, key):
        return self.value(namespace, key)

    @dbus.service.method(SETTINGS_IFACE, in_signature="ss", out_signature="v")
    def Read(self, namespace, key):
        # The older call answers the value wrapped in one more variant.
        return dbus.UInt32(self.color_scheme, variant_level=2) if namespace == APPEARANCE else self.value(namespace, key)

    @dbus.service.method(SETTINGS_IFACE, in_signature="as", out_signature="a{sa{sv}}")
    def ReadAll(self, namespaces):
        return {APPEARANCE: {"color-scheme": dbus.UInt32(self.color_scheme)}}

    @dbus.service.signal(SETTINGS_IFACE, signature="ssv")
    def SettingChanged(self, namespace, key, value):
        pass

    def set_color_scheme(self, scheme):
        self.color_scheme = int(scheme)
        self.SettingChanged(APPEARANCE, "color-scheme", dbus.UInt32(self.color_scheme, variant_level=1))


def menu_items(layout):
    """Flattens a dbusmenu layout (id, properties, children) into its items."""
    _id, _props, children = layout
    out = []
    for child in children:
        cid, cprops, grandchildren = child
        p = plain(cprops)
        out.append({
            "id": int(cid),
            "label": p.get("label", ""),
            "enabled": p.get("enabled", True),
            "visible": p.get("visible", True),
            "type": p.get("type", "standard"),
            "shortcut": p.get("shortcut"),
            "children": len(grandchildren),
        })
    return out


class Control(dbus.service.Object):
    def __init__(self, bus, directory, notifications, watcher, settings):
        super().__init__(bus, "/org/orvanet/TestDesktop")
        self.bus = bus
        self.directory = directory
        self.notifications = notifications
        self.watcher = watcher
        self.settings = settings

    @dbus.service.method(TEST_IFACE, in_signature="u", out_signature="")
    def SetColorScheme(self, scheme):
        self.settings.set_color_scheme(scheme)

    @dbus.service.method(TEST_IFACE, in_signature="us", out_signature="")
    def InvokeAction(self, nid, key):
        self.notifications.ActionInvoked(nid, key)
        self.notifications.NotificationClosed(nid, 2)

    @dbus.service.method(TEST_IFACE, in_signature="s", out_signature="")
    def SetRefusal(self, text):
        self.notifications.refusal = str(text)

    def item_proxy(self, owner, path):
        return self.bus.get_object(owner, path, introspect=False)

    @dbus.service.method(TEST_IFACE, in_signature="", out_signature="s")
    def DumpTray(self):
        items = []
        for owner, path in list(self.watcher.items if self.watcher else []):
            try:
                obj = self.item_proxy(owner, path)
                props = plain(obj.GetAll(ITEM_IFACE, dbus_interface=PROPS_IFACE))
                menu_path = props.get("Menu")
                menu = []
                if menu_path:
                    m = self.bus.get_object(owner, menu_path, introspect=False)
                    _rev, layout = m.GetLayout(0, -1, dbus.Array([], signature="s"), dbus_interface=MENU_IFACE)
                    menu = menu_items(layout)
            except dbus.DBusException:
                # Its owner has just left the bus; the watcher hears of it shortly.
                self.watcher.items = [i for i in self.watcher.items if i != (owner, path)]
                continue
            items.append({"owner": owner, "path": path, "properties": props, "menu": menu})
        target = os.path.join(self.directory, "tray.json")
        with open(target + ".tmp", "w", encoding="utf-8") as f:
            json.dump(items, f)
        os.replace(target + ".tmp", target)
        return target

    def first_item(self):
        if self.watcher is None or not self.watcher.items:
            raise dbus.DBusException("no tray icon is registered")
        return self.watcher.items[-1]

    @dbus.service.method(TEST_IFACE, in_signature="s", out_signature="")
    def ClickTrayItem(self, label):
        owner, path = self.first_item()
        obj = self.item_proxy(owner, path)
        menu_path = obj.Get(ITEM_IFACE, "Menu", dbus_interface=PROPS_IFACE)
        m = self.bus.get_object(owner, menu_path, introspect=False)
        _rev, layout = m.GetLayout(0, -1, dbus.Array([], signature="s"), dbus_interface=MENU_IFACE)
        for item in menu_items(layout):
            if item["label"] == label:
                m.Event(dbus.Int32(item["id"]), "clicked", dbus.Int32(0, variant_level=1),
                        dbus.UInt32(int(time.time())), dbus_interface=MENU_IFACE)
                return
        raise dbus.DBusException("no menu item labelled " + label)

    @dbus.service.method(TEST_IFACE, in_signature="", out_signature="")
    def ActivateTray(self):
        owner, path = self.first_item()
        self.item_proxy(owner, path).Activate(dbus.Int32(10), dbus.Int32(10), dbus_interface=ITEM_IFACE)


def main():
    directory = sys.argv[1]
    tray = "--no-tray" not in sys.argv[2:]
    os.makedirs(directory, exist_ok=True)
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    owned = ["org.freedesktop.Notifications", "org.orvanet.TestDesktop"]
    if tray:
        owned.append("org.kde.StatusNotifierWatcher")
    if "--portal" in sys.argv[2:]:
        owned.append("org.freedesktop.portal.Desktop")
    names = [dbus.service.BusName(n, bus, do_not_queue=True) for n in owned]
    notifications = Notifications(bus, directory)

    def badge(uri, properties):
        with open(os.path.join(directory, "launcher.jsonl"), "a", encoding="utf-8") as f:
            f.write(json.dumps({"uri": str(uri), "properties": plain(properties)}) + "\n")

    bus.add_signal_receiver(badge, "Update", "com.canonical.Unity.LauncherEntry")
    watcher = Watcher(bus) if tray else None
    Control(bus, directory, notifications, watcher, Settings(bus))
    print("ready", flush=True)
    loop = GLib.MainLoop()
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, 15, loop.quit)
    loop.run()
    del names


if __name__ == "__main__":
    main()
