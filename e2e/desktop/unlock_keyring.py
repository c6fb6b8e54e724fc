# Unlocks the keyring's default collection with its password, without a prompt, as a desktop's login does.
import sys

import dbus

bus = dbus.SessionBus()
service = bus.get_object("org.freedesktop.secrets", "/org/freedesktop/secrets")
_, session = service.OpenSession(
    "plain", dbus.String("", variant_level=1), dbus_interface="org.freedesktop.Secret.Service"
)
collection = service.ReadAlias("default", dbus_interface="org.freedesktop.Secret.Service")
secret = dbus.Struct(
    (session, dbus.ByteArray(b""), dbus.ByteArray(sys.argv[1].encode()), "text/plain"), signature="oayays"
)
service.UnlockWithMasterPassword(
    collection, secret, dbus_interface="org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface"
)
