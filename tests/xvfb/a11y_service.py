#!/usr/bin/python3
"""A stand-in for the accessibility service org.a11y.Bus on the session bus
that does not answer as it should, for the start-up tests:

    a11y_service.py mute              GetAddress never answers
    a11y_service.py silent ADDRESS    GetAddress gives ADDRESS (a bus that
                                      never answers)

Prints "ready" once it owns the name."""
import sys

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

INTERFACE = Gio.DBusNodeInfo.new_for_xml(
    '<node><interface name="org.a11y.Bus"><method name="GetAddress">'
    '<arg type="s" direction="out"/></method></interface></node>'
).interfaces[0]
unanswered = []


def called(connection, sender, path, interface, method, parameters, invocation):
    if sys.argv[1] == "silent":
        invocation.return_value(GLib.Variant("(s)", (sys.argv[2],)))
    else:
        unanswered.append(invocation)


def on_bus(connection, name):
    connection.register_object("/org/a11y/bus", INTERFACE, called, None, None)


def owned(connection, name):
    print("ready", flush=True)


Gio.bus_own_name(
    Gio.BusType.SESSION, "org.a11y.Bus", Gio.BusNameOwnerFlags.NONE, on_bus, owned, None
)
GLib.MainLoop().run()
